/*
 * Builds network diagram boxes from fixture items and compares their fields, sizes, colours and
 * scroll offsets with worked numbers. Settings and items are prepared first, since boxFor hands
 * the item to setTask at once; the rows are then read through rowsViews or valueField. Later
 * changes to shown texts reach a box through itemKeyChanged, refreshValue or settingsKeyChanged,
 * which the tests call themselves. The measurer gives characters fixed widths, so frames can be
 * worked out by hand. The tests of keys, title editing, shapes and scrolling need no item at all.
 */
#include "NDBoxFixture.h"

#include "NetworkDiagramConnect.h"

using Type = LabelNetworkInfoViewLabelType;

namespace {

// A shown field as (x, y, width, height) for comparing in tables.
std::array<double, 4> rect(const NDField& field)
{
    return {field.frame.x(), field.frame.y(), field.frame.width(), field.frame.height()};
}

// The second member turns the value on and the third the label, so an unlabelled id or title is
// written as {type, true, false}.
NDCellDefinition labelled(Type type)
{
    return {type, true, true};
}

} // namespace

// Rows of a task box with texts the fixture fixes: id "7" (7 points wide in
// the first row's face), dates "Mon 04/03/2024" (70 in the later rows' face).
class NDTaskViewGridTest : public NDBoxTest {
protected:
    Task* item = nullptr;

    void SetUp() override
    {
        NDBoxTest::SetUp();
        // The next task made takes this number as its id. One digit keeps the id 7 points wide in
        // the regular face, which puts the title at 34 + 7 + 5 = 46 in the tests below.
        project->setTaskCurID(7);
        item = addTask(QStringLiteral("Build the bridge"));
        ASSERT_EQ(item->uniqueID(), 7);
    }
    void assign(const QStringList& names)
    {
        for (const QString& name : names)
            item->addResourceWithID(addPerson(name)->uniqueID());
    }
};

// The tops add up row by row: 5, then 5 + 15 + 8 = 28, 28 + 12 + 8 = 48 and 48 + 12 + 8 = 68. The
// last row ends at 80, so the box is 90 high.
TEST_F(NDTaskViewGridTest, FieldsStandWhereTheGridConstantsPutThem)
{
    settings.taskAttributes = {{{Type::id, true, false}, {Type::title, true, false}},
                               {labelled(Type::startDate)},
                               {labelled(Type::endDate)},
                               {labelled(Type::resourceNames)}};
    assign({QStringLiteral("Bea"), QStringLiteral("Al")});
    const auto box = boxFor<NDTask>(item);
    ASSERT_EQ(box->rowsViews().size(), 4u);
    const auto& rows = box->rowsViews();
    // The fields are held by reference and belong to the box's rows, so the box must not be
    // rebuilt or refreshed while the table is in use.
    struct Case {
        const char* name;
        const NDField& field;
        std::array<double, 4> frame;
    };
    // The title's 16 characters at 7 points make 112, and a date's 14 at 5 make 70. "Bea; Al"
    // measures only 35, yet its frame is 70 wide because the values below the first row share one
    // right edge at 99 + 70 = 169.
    const std::vector<Case> cases{
        // The id and the title 5 below the top, 5 apart; no labels.
        {"id", rows[0][0].value, {34, 5, 7, 15}},
        {"title", rows[0][1].value, {46, 5, 112, 15}},
        // Each later row 8 below the row above; 60-wide labels, values 5 to
        // their right, all values ending at the widest one's edge.
        {"start label", *rows[1][0].label, {34, 28, 60, 12}},
        {"start", rows[1][0].value, {99, 28, 70, 12}},
        {"end label", *rows[2][0].label, {34, 48, 60, 12}},
        {"end", rows[2][0].value, {99, 48, 70, 12}},
        {"resources label", *rows[3][0].label, {34, 68, 60, 12}},
        {"resources", rows[3][0].value, {99, 68, 70, 12}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(rect(each.field), each.frame);
    }
    EXPECT_FALSE(rows[0][0].label.has_value());
    EXPECT_EQ(rows[3][0].value.text, "Bea; Al");
    // 10 below the last row.
    EXPECT_EQ(box->contentHeight(), 90);
    // First row regular 12, later rows light 10; later labels in the detail colour.
    struct Face {
        const char* name;
        const NDField& field;
        NDFieldFont font;
        QString color;
    };
    const std::vector<Face> faces{
        {"id", rows[0][0].value, NDFieldFont::regular12, "NDLabelText"},
        {"title", rows[0][1].value, NDFieldFont::regular12, "NDLabelText"},
        {"later label", *rows[1][0].label, NDFieldFont::light10, "NDLabelDetail"},
        {"later value", rows[1][0].value, NDFieldFont::light10, "NDLabelText"},
    };
    for (const Face& each : faces) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(each.field.font, each.font);
        EXPECT_EQ(each.field.colorName(), each.color);
    }
    EXPECT_TRUE(rows[0][1].value.wraps);
    EXPECT_TRUE(rows[0][1].value.allowEditing);
    EXPECT_FALSE(rows[1][0].value.wraps);
}

// The height is the bottom of the last row plus 10, but no less than 60. Two short rows end at 5 +
// 15 + 8 + 12 = 40, which would give 50, so the minimum applies and the last row is stretched to
// end at 50. The wrapped title ends at 5 + 4 * 15 = 65, which gives 75; a date row under it adds
// 20.
TEST_F(NDTaskViewGridTest, BoxHeightFollowsTheGridAndIsAtLeastSixty)
{
    struct Case {
        const char* name;
        NDRowList rows;
        QString title;
        double height;
        double lastValueBottom;
    };
    const NDRowDefinition first{{Type::id, true, false}, {Type::title, true, false}};
    const std::vector<Case> cases{
        // One line of 15 points: the box keeps its minimum and its last row
        // reaches down to 10 above the bottom.
        {"one short row", {first}, QStringLiteral("Short"), 60, 50},
        // 180 points of room for the title: 25 characters a line, 4 lines.
        {"wrapped title", {first}, QString(80, 'x'), 75, 65},
        {"wrapped title above a row", {first, {labelled(Type::startDate)}}, QString(80, 'x'), 95, 85},
        {"two short rows", {first, {labelled(Type::startDate)}}, QStringLiteral("Short"), 60, 50},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        settings.taskAttributes = each.rows;
        item->setTitle(each.title);
        const auto box = boxFor<NDTask>(item);
        EXPECT_EQ(box->contentHeight(), each.height);
        // Each cell of the last row has to reach the same bottom, the one-line id as well as the
        // wrapped title beside it.
        for (const NDCell& cell : box->rowsViews().back())
            EXPECT_EQ(cell.value.frame.bottom(), each.lastValueBottom);
    }
}

// At 25 characters a line the title takes 3 lines, so it is 45 high and the next row starts at 5 +
// 45 + 8 = 58. The frame fills the whole room of 180 from 46 to 226, although a full line measures
// only 25 * 7 = 175.
TEST_F(NDTaskViewGridTest, ALongTitleWrapsWithinTheBoxAndPushesTheRowsDown)
{
    item->setTitle(QString(60, 'x'));
    const auto box = boxFor<NDTask>(item);
    const NDField* title = box->valueField(Type::title);
    ASSERT_TRUE(title);
    // Up to the trailing indent: 260 - 34.
    EXPECT_EQ(rect(*title), (std::array<double, 4>{46, 5, 180, 45}));
    EXPECT_EQ(box->rowsViews()[1][0].value.frame.top(), 58);
}

// Eight digits at 7 points would need 56, so the id is cut to 50 and the title starts at 34 + 50 +
// 5 = 89.
TEST_F(NDTaskViewGridTest, TheFirstValueOfTheFirstRowIsAtMostFiftyWide)
{
    project->setTaskCurID(12345678);
    Task* longID = addTask(QStringLiteral("T"));
    const auto box = boxFor<NDTask>(longID);
    EXPECT_EQ(rect(*box->valueField(Type::id)), (std::array<double, 4>{34, 5, 50, 15}));
    EXPECT_EQ(box->valueField(Type::title)->frame.left(), 89);
}

// Cells stand 20 apart, and a value starts 5 after its label. In rows 1 and 2 the first value runs
// from 66 to 136, so the second label starts at 156, its value at 156 + 27 + 5 = 188, and 38
// points are left up to 226.
TEST_F(NDTaskViewGridTest, RowsFromTheThirdOnAlignWithTheRowBeforeWhenTheyHaveAsManyCells)
{
    // Two cells a row: labels (260 - 68 - 10 - 20) / 2 / 3 = 27 wide.
    settings.taskAttributes = {{labelled(Type::id), labelled(Type::title)},
                               {labelled(Type::id), labelled(Type::startDate)},
                               {labelled(Type::startDate), labelled(Type::id)},
                               {labelled(Type::endDate)}};
    const auto box = boxFor<NDTask>(item);
    const auto& rows = box->rowsViews();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(NDTaskView::labelWidth(2), 27);
    // By the same sum one cell would get (260 - 68 - 5) / 3 = 62.3, so the 60 expected here is an
    // upper limit.
    EXPECT_EQ(NDTaskView::labelWidth(1), 60);
    EXPECT_DOUBLE_EQ(NDTaskView::labelWidth(3), (260.0 - 68 - 15 - 40) / 3 / 3);
    struct Case {
        const char* name;
        const NDField& field;
        std::array<double, 4> frame;
    };
    // The title has 101 points left, room for 14 characters a line, so its 16 characters take 2
    // lines and row 1 starts at 5 + 30 + 8 = 43.
    const std::vector<Case> cases{
        // The first row: the id at most 50, the title after a label, cut at
        // the trailing indent.
        {"row 0 id label", *rows[0][0].label, {34, 5, 27, 15}},
        {"row 0 id", rows[0][0].value, {66, 5, 7, 15}},
        {"row 0 title label", *rows[0][1].label, {93, 5, 27, 15}},
        {"row 0 title", rows[0][1].value, {125, 5, 101, 30}},
        // Row 1 is not aligned with row 0; row 2 is aligned with row 1: the
        // id in row 1 is as wide as the date below it, the second values
        // share the edge at the trailing indent.
        {"row 1 id", rows[1][0].value, {66, 43, 70, 12}},
        {"row 1 start label", *rows[1][1].label, {156, 43, 27, 12}},
        {"row 1 start", rows[1][1].value, {188, 43, 38, 12}},
        {"row 2 start", rows[2][0].value, {66, 63, 70, 12}},
        {"row 2 id", rows[2][1].value, {188, 63, 38, 12}},
        // One cell: not aligned with the two-cell row above.
        {"row 3 end label", *rows[3][0].label, {34, 83, 60, 12}},
        {"row 3 end", rows[3][0].value, {99, 83, 70, 12}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(rect(each.field), each.frame);
    }
    // A label in the first row takes the first row's face and colour.
    EXPECT_EQ(rows[0][0].label->font, NDFieldFont::regular12);
    EXPECT_EQ(rows[0][0].label->colorName(), "NDLabelText");
}

// Nobody is assigned at first, so the default row for resources has an empty value and is left out
// together with its label.
TEST_F(NDTaskViewGridTest, EmptyValuesDropTheirRowAndLabelAndOnlyTheResourcesBringItBack)
{
    const auto box = boxFor<NDTask>(item);
    const std::vector<std::vector<Type>> withoutResources{
        {Type::id, Type::title}, {Type::startDate}, {Type::endDate}, {Type::duration}, {Type::effort}};
    EXPECT_EQ(shownTypes(*box), withoutResources);
    const double height = box->contentHeight();

    // A renamed resource refreshes a field the box does not have.
    assign({QStringLiteral("Bea")});
    // This key only refreshes the text of a resources field already in the grid. There is none, so
    // nothing changes although Bea is assigned by now.
    EXPECT_FALSE(box->itemKeyChanged(QStringLiteral("resourcesName"), context, measurer));
    EXPECT_EQ(shownTypes(*box), withoutResources);

    // A change of the resources builds the grid again.
    EXPECT_TRUE(box->itemKeyChanged(QStringLiteral("resources"), context, measurer));
    auto withResources = withoutResources;
    withResources.push_back({Type::resourceNames});
    EXPECT_EQ(shownTypes(*box), withResources);
    // The new row adds a gap of 8 and a line of 12. The box was already 110 high, above the
    // minimum of 60, so the full 20 shows.
    EXPECT_EQ(box->contentHeight(), height + 20);
    EXPECT_EQ(box->valueField(Type::resourceNames)->text, "Bea");
}

TEST_F(NDBoxTest, EachKindShowsItsOwnRowsAndAGroupIndentsFurther)
{
    Group* group = addGroup(QStringLiteral("Phase"));
    addTask(QStringLiteral("Inside"), group->uniqueID());
    MileStone* milestone = addMileStone(QStringLiteral("Done"));
    const auto milestoneBox = boxFor<NDMilestone>(milestone);
    const std::vector<std::vector<Type>> milestoneRows{{Type::id, Type::title}, {Type::startDate}, {Type::completed}};
    EXPECT_EQ(shownTypes(*milestoneBox), milestoneRows);
    EXPECT_EQ(milestoneBox->valueField(Type::id)->frame.left(), 34);

    const auto groupBox = boxFor<NDGroup>(group);
    EXPECT_EQ(shownTypes(*groupBox).size(), 5u);
    // The group's indent of 38 moves labels and values alike: 38 + 60 + 5 = 103, against 99 in a
    // task box.
    EXPECT_EQ(groupBox->valueField(Type::id)->frame.left(), 38);
    EXPECT_EQ(groupBox->rowsViews()[1][0].label->frame.left(), 38);
    EXPECT_EQ(groupBox->rowsViews()[1][0].value.frame.left(), 103);
    EXPECT_EQ(groupBox->isCollapsed, false);
    EXPECT_EQ(groupBox->collapseButtonFrame(), QRectF(229, 7, 15, 15));

    group->setCollapsedInUIND(true);
    EXPECT_EQ(boxFor<NDGroup>(group)->isCollapsed, true);
    // A group box never shown has not read the flag.
    EXPECT_EQ(boxFor<NDGroup>(group, false)->isCollapsed, std::nullopt);
}

// With drawing off, setTask still records the item and its id but measures nothing. Even
// "resources", the key that rebuilds a drawn box, must not start a layout here.
TEST_F(NDTaskViewGridTest, ABoxThatIsNotDrawnBuildsNothingAndIgnoresRefreshes)
{
    const auto box = boxFor<NDTask>(item, false);
    EXPECT_EQ(box->viewID, 7);
    EXPECT_EQ(box->task(), item);
    EXPECT_TRUE(box->rowsViews().empty());
    EXPECT_EQ(measurer.calls, 0);
    item->setTitle(QString(100, 'y'));
    EXPECT_FALSE(box->itemKeyChanged(QStringLiteral("title"), context, measurer));
    EXPECT_FALSE(box->itemKeyChanged(QStringLiteral("resources"), context, measurer));
    EXPECT_TRUE(box->rowsViews().empty());
}

// The return value tells of a change in height, not in text. 20 characters take 140 of the title's
// 180 points and stay on one line, so the new text gives false; 60 characters need 3 lines, 30
// points more, and give true.
TEST_F(NDTaskViewGridTest, RefreshingReplacesOneTextAndTellsWhenTheHeightChanged)
{
    const auto box = boxFor<NDTask>(item);
    const double height = box->contentHeight();
    const QString end = box->valueField(Type::endDate)->text;

    item->setTitle(QStringLiteral("Build the new bridge"));
    EXPECT_FALSE(box->refreshValue(Type::title, context, measurer));
    EXPECT_EQ(box->valueField(Type::title)->text, "Build the new bridge");
    EXPECT_EQ(box->valueField(Type::title)->frame.width(), 140);

    item->setTitle(QString(60, 'z'));
    EXPECT_TRUE(box->itemKeyChanged(QStringLiteral("title"), context, measurer));
    EXPECT_EQ(box->contentHeight(), height + 30);
    EXPECT_EQ(box->valueField(Type::endDate)->text, end);

    // Nothing changed: no new layout.
    const int calls = measurer.calls;
    EXPECT_FALSE(box->refreshValue(Type::title, context, measurer));
    EXPECT_EQ(measurer.calls, calls);
}

// The settings may show one value twice: a refresh reaches every copy.
TEST_F(NDTaskViewGridTest, RefreshingReachesEachFieldOfTheType)
{
    settings.taskAttributes = {{{Type::id, true, false}, {Type::title, true, false}},
                               {labelled(Type::duration)},
                               {labelled(Type::duration)}};
    const auto box = boxFor<NDTask>(item);
    item->asTask()->duration(5 * 28800.0);
    box->refreshValue(Type::duration, context, measurer);
    // The rows are walked instead of asking valueField, which gives a single field and could not
    // show that the second copy was reached.
    std::vector<QString> shown;
    for (const NDRow& row : box->rowsViews())
        for (const NDCell& cell : row)
            if (cell.value.type == Type::duration)
                shown.push_back(cell.value.text);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], NDTaskViewValue::valueText(Type::duration, *item, context));
    EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(NDTaskViewGridTest, SwitchingTheTimeOfDayRefreshesBothDates)
{
    // The setting is read each time a date is written, so the same context gives both texts and
    // need not be replaced after the switch.
    context.formatDate = [this](double) {
        return document.projectSettings()->timeOfDay() ? QStringLiteral("04/03/2024 08:00") : QStringLiteral("04/03/2024");
    };
    document.projectSettings()->setTimeOfDay(false);
    const auto box = boxFor<NDTask>(item);
    EXPECT_EQ(box->valueField(Type::startDate)->text, "Mon 04/03/2024");
    document.projectSettings()->setTimeOfDay(true);
    box->settingsKeyChanged(QStringLiteral("timeOfDay"), context, measurer);
    EXPECT_EQ(box->valueField(Type::startDate)->text, "Mon 04/03/2024 08:00");
    EXPECT_EQ(box->valueField(Type::endDate)->text, "Mon 04/03/2024 08:00");
    // The dates' shared edge moved with the longer texts.
    EXPECT_EQ(box->valueField(Type::startDate)->frame.right(), box->valueField(Type::endDate)->frame.right());
    EXPECT_EQ(box->valueField(Type::startDate)->frame.width(), 100);
}

// A key refreshes the values that depend on it as well as its own: a new effort also touches
// duration and completion, while a new duration leaves completion alone. An empty list means that
// nothing is refreshed, as for "title" when it comes from the settings instead of an item. The
// order of the types counts in the comparison.
TEST(NDTaskViewKeysTest, EachObservedKeyRefreshesItsTypes)
{
    using Types = std::vector<Type>;
    const std::vector<std::pair<const char*, Types>> itemKeys{
        {"title", {Type::title}},
        {"resourcesName", {Type::resourceNames}},
        {"duration", {Type::duration, Type::effort}},
        {"effort", {Type::duration, Type::effort, Type::completed}},
        {"complited", {Type::effort, Type::completed}},
        {"effortDone", {Type::effort, Type::completed}},
        {"startDate", {Type::startDate, Type::endDate}},
        {"endDate", {Type::startDate, Type::endDate}},
        {"relations", {}},
        {"notes", {}},
    };
    for (const auto& [key, types] : itemKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NDTaskView::typesForItemKey(QString::fromLatin1(key)), types);
    }
    const std::vector<std::pair<const char*, Types>> settingsKeys{
        {"durationFormat", {Type::duration, Type::effort}},
        {"effortUnitConversions", {Type::duration, Type::effort}},
        {"timeOfDay", {Type::startDate, Type::endDate}},
        {"title", {}},
    };
    for (const auto& [key, types] : settingsKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NDTaskView::typesForSettingsKey(QString::fromLatin1(key)), types);
    }
}

// The expected picks fit one pass from left to right in which a field replaces the choice if it is
// the title or at least as tall as the choice so far. A title thus beats what stands before it,
// but a taller field after it wins: title 15, then id 30, gives the id. An empty row gives null.
TEST(NDTaskViewRowsTest, TheReferenceFieldIsTheTitleElseTheLastOfTheTallest)
{
    const auto cell = [](Type type, double height) {
        NDCell made;
        made.type = type;
        made.value.type = type;
        made.value.frame = QRectF(0, 0, 10, height);
        return made;
    };
    struct Case {
        const char* name;
        NDRow row;
        int expected;
    };
    const std::vector<Case> cases{
        {"taller title", {cell(Type::id, 15), cell(Type::title, 45)}, 1},
        {"title first", {cell(Type::title, 45), cell(Type::id, 15)}, 0},
        {"title shorter than the next", {cell(Type::title, 15), cell(Type::id, 30)}, 1},
        {"title after a taller field", {cell(Type::id, 30), cell(Type::title, 15)}, 1},
        {"tallest in the middle", {cell(Type::startDate, 12), cell(Type::duration, 15), cell(Type::effort, 12)}, 1},
        {"equal heights: the last", {cell(Type::startDate, 12), cell(Type::endDate, 12)}, 1},
        {"no cells", {}, -1},
    };
    NetworkDiagramSettings settings;
    NDTask box(settings);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The result points into the row passed in, so the addresses are compared, and the row has
        // to outlive the result.
        const NDField* found = box.rowReferenceField(each.row);
        EXPECT_EQ(found, each.expected < 0 ? nullptr : &each.row[each.expected].value);
    }
}

// What counts is the length after the edit: 190 + 11 = 201 is refused, 200 - 5 + 5 = 200 is
// allowed. The range must also lie within the text, so 5 characters from position 8 of 10 are
// refused even for a plain deletion. A field of another type, or of none, has no limit.
TEST(NDTaskViewEditTest, ATitleTakesAtMostTwoHundredCharacters)
{
    struct Case {
        const char* name;
        std::optional<Type> type;
        int length;
        int start;
        int replaced;
        QString replacement;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"the 200th", Type::title, 199, 199, 0, "a", true},
        {"the 201st", Type::title, 200, 200, 0, "a", false},
        {"pasted past 200", Type::title, 190, 190, 0, QString(11, 'b'), false},
        {"replacing keeps 200", Type::title, 200, 10, 5, QString(5, 'c'), true},
        {"deleting from a full title", Type::title, 200, 10, 5, "", true},
        {"a range past the end", Type::title, 10, 8, 5, "d", false},
        {"a deletion past the end", Type::title, 10, 8, 5, "", false},
        {"other fields take any length", Type::duration, 500, 500, 0, QString(50, 'e'), true},
        {"a field without type", std::nullopt, 300, 0, 0, "f", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(NDTaskView::shouldChangeText(each.type, QString(each.length, 'x'), each.start, each.replaced,
                                               each.replacement),
                  each.allowed);
    }
}

// The three properties follow the flags differently. The fill changes with selection or focus, the
// border colour with selection alone, and the width goes from 2 to 3 when selected and to 4 in
// focus, where focus wins.
TEST_F(NDBoxTest, OutlinesColoursAndWidthsFollowTheKindAndTheState)
{
    Task* task = addTask();
    Group* group = addGroup();
    addTask(QStringLiteral("Inside"), group->uniqueID());
    const auto taskBox = boxFor<NDTask>(task);
    const auto groupBox = boxFor<NDGroup>(group);
    struct Case {
        const char* name;
        NDTaskView* box;
        bool selected;
        bool focus;
        QString fill;
        QString border;
        double width;
    };
    const std::vector<Case> cases{
        {"task", taskBox.get(), false, false, "NDTViewFill", "NDTViewBorder", 2},
        {"selected task", taskBox.get(), true, false, "NDTViewSelectFill", "NDTViewSelectBorder", 3},
        {"linking task", taskBox.get(), false, true, "NDTViewSelectFill", "NDTViewBorder", 4},
        {"selected linking task", taskBox.get(), true, true, "NDTViewSelectFill", "NDTViewSelectBorder", 4},
        {"group", groupBox.get(), false, false, "NDTViewFill", "NDGViewBorder", 2},
        {"selected group", groupBox.get(), true, false, "NDGViewSelectFill", "NDGViewSelectBorder", 3},
        {"linking group", groupBox.get(), false, true, "NDGViewSelectFill", "NDGViewBorder", 4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share two boxes, so both flags are written each time; otherwise one case would
        // carry over into the next.
        each.box->selected = each.selected;
        each.box->focus = each.focus;
        EXPECT_EQ(each.box->fillColorName(), each.fill);
        EXPECT_EQ(each.box->borderColorName(), each.border);
        EXPECT_EQ(each.box->borderWidth(), each.width);
    }

    // On the critical path the border is marked while the project shows it.
    taskBox->selected = true;
    // No refresh is sent to the box: the colour is worked out when asked. The critical colour wins
    // over the selected one, but needs both the setting on and a reserve of 0.
    document.projectSettings()->criticalPath().setEnabled(true);
    task->setStartDateTimeReserve(0);
    EXPECT_EQ(taskBox->borderColorName(), "NDCriticalPath");
    task->setStartDateTimeReserve(3600);
    EXPECT_EQ(taskBox->borderColorName(), "NDTViewSelectBorder");
    document.projectSettings()->criticalPath().setEnabled(false);
    task->setStartDateTimeReserve(0);
    EXPECT_EQ(taskBox->borderColorName(), "NDTViewSelectBorder");
}

// Outlines are in the box's own coordinates, so the frame's origin of (320, 180) must not show up
// in them. The slanted sides are 34 wide, hence 260 - 34 = 226. A milestone's side points lie at
// half the height, 1 point inside the edges. A task returns an empty outline and has no shape
// indent.
TEST(NDTaskViewShapeTest, MilestonesAreHexagonsGroupsParallelogramsTasksRoundedRectangles)
{
    NetworkDiagramSettings settings;
    NDTask task(settings);
    NDMilestone milestone(settings);
    NDGroup group(settings);
    for (NDTaskView* box : std::initializer_list<NDTaskView*>{&task, &milestone, &group})
        box->frame = QRectF(320, 180, 260, 100);
    EXPECT_TRUE(task.outline().empty());
    EXPECT_EQ(task.shapeIndent(), 0);
    EXPECT_EQ(milestone.outline(),
              (std::vector<QPointF>{{1, 50}, {34, 0}, {226, 0}, {259, 50}, {226, 100}, {34, 100}}));
    EXPECT_EQ(group.outline(), (std::vector<QPointF>{{0, 100}, {34, 0}, {260, 0}, {226, 100}}));
    for (NDTaskView* box : std::initializer_list<NDTaskView*>{&task, &milestone, &group})
        EXPECT_EQ(box->verticalIndent(), 10);
}

// The view covers x from 1000 to 1800 and y from 500 to 1100. Each axis moves on its own, and only
// if the box lies wholly outside on that axis. Past the right edge the offset is 2160 - 800 + 10 =
// 1370; before the left edge it is 620 - 10 = 610.
TEST(NDTaskViewScrollTest, ABoxOutOfViewIsBroughtInTenPointsClearOfTheEdge)
{
    const QRectF visible(1000, 500, 800, 600);
    struct Case {
        const char* name;
        QRectF frame;
        QPointF offset;
    };
    const std::vector<Case> cases{
        {"inside", QRectF(1100, 600, 260, 60), {1000, 500}},
        {"partly visible on both axes", QRectF(1700, 1050, 260, 60), {1000, 500}},
        {"right of the view", QRectF(1900, 600, 260, 60), {2160 - 800 + 10, 500}},
        {"left of the view", QRectF(620, 600, 260, 60), {610, 500}},
        {"below", QRectF(1100, 1200, 260, 60), {1000, 1260 - 600 + 10}},
        {"above", QRectF(1100, 300, 260, 60), {1000, 290}},
        {"above and left", QRectF(20, 40, 260, 60), {10, 30}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(NDTaskView::scrollOffsetToShow(each.frame, visible), each.offset);
    }
}
