/*
 * Checks the texts shown for an item, the default rows and colours of the settings, and the texts
 * shared between boxes. NDTaskViewValue turns a label type, an item and an NDValueContext into a
 * string; the context's two functions supply the date and the week day. Where one is left empty,
 * the locale, the time zone and the time-of-day setting decide the text. NDSharedTexts has to give
 * the same strings as the direct calls.
 */
#include "NDBoxFixture.h"

#include "TestEnvironment.h"

#include <QTimeZone>

#include <string>
#include <vector>

using Type = LabelNetworkInfoViewLabelType;

namespace {

std::vector<std::vector<Type>> typesOf(const NDRowList& rows)
{
    std::vector<std::vector<Type>> types;
    for (const NDRowDefinition& row : rows) {
        types.emplace_back();
        for (const NDCellDefinition& cell : row)
            types.back().push_back(cell.type);
    }
    return types;
}

} // namespace

// Milestones have no rows for end date, duration and effort but one for completion. Values are on
// in each default cell, while labels start with the second row.
TEST(NetworkDiagramSettingsTest, DefaultRowsShowIdAndTitleUnlabelledThenOneLabelledValuePerRow)
{
    const NetworkDiagramSettings settings;
    const std::vector<std::vector<Type>> taskRows{
        {Type::id, Type::title}, {Type::startDate}, {Type::endDate}, {Type::duration}, {Type::effort}, {Type::resourceNames}};
    const std::vector<std::vector<Type>> milestoneRows{
        {Type::id, Type::title}, {Type::startDate}, {Type::completed}, {Type::resourceNames}};
    EXPECT_EQ(typesOf(settings.taskAttributes), taskRows);
    EXPECT_EQ(typesOf(settings.groupAttributes), taskRows);
    EXPECT_EQ(typesOf(settings.milestoneAttributes), milestoneRows);
    for (const NDRowList* rows : {&settings.taskAttributes, &settings.milestoneAttributes, &settings.groupAttributes}) {
        for (std::size_t i = 0; i < rows->size(); ++i) {
            for (const NDCellDefinition& cell : (*rows)[i]) {
                SCOPED_TRACE(testing::Message() << "row " << i << " type " << int(cell.type));
                EXPECT_TRUE(cell.value);
                EXPECT_EQ(cell.label, i > 0);
            }
        }
    }
}

TEST(NetworkDiagramSettingsTest, GroupsShareTheTaskFillAndHaveBordersAndSelectionOfTheirOwn)
{
    const NetworkDiagramSettings settings;
    EXPECT_EQ(settings.backgroundColor, "NDTViewFill");
    EXPECT_EQ(settings.borderColor, "NDTViewBorder");
    EXPECT_EQ(settings.selectBackgroundColor, "NDTViewSelectFill");
    EXPECT_EQ(settings.selectBorderColor, "NDTViewSelectBorder");
    EXPECT_EQ(settings.backgroundGroupColor, "NDTViewFill");
    EXPECT_EQ(settings.borderGroupColor, "NDGViewBorder");
    EXPECT_EQ(settings.selectGroupBackgroundColor, "NDGViewSelectFill");
    EXPECT_EQ(settings.selectGroupBorderColor, "NDGViewSelectBorder");
}

TEST(NDTaskViewValueTest, LabelsAreTheFixedKeysAndAMissingTypeReadsAsTheId)
{
    // Raw 8 lies past the last known type, so its conversion gives an empty optional, which reads
    // as "ID" just like a type left out.
    const std::vector<std::pair<std::optional<Type>, QString>> cases{
        {Type::id, "ID"},           {Type::title, "Title"},       {Type::startDate, "Start Date"},
        {Type::endDate, "End Date"}, {Type::duration, "Duration"}, {Type::effort, "Effort"},
        {Type::resourceNames, "Resources"}, {Type::completed, "Completed"}, {std::nullopt, "ID"},
        {labelNetworkInfoViewLabelTypeFromRaw(8), "ID"}};
    for (const auto& [type, label] : cases) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(NDTaskViewValue::labelText(type), label);
    }
}

TEST_F(NDBoxTest, ValueTextsComeFromTheItemAndTheDocumentsFormats)
{
    Task* task = addTask(QStringLiteral("Pour concrete"));
    const QString id = QString::number(task->uniqueID());
    struct Case {
        std::optional<Type> type;
        QString text;
    };
    const std::vector<Case> cases{
        {Type::id, id},
        {std::nullopt, id},
        {Type::title, "Pour concrete"},
        {Type::startDate, "Mon 04/03/2024"},
        {Type::endDate, "Mon 04/03/2024"},
        {Type::duration, task->durationStringValue()},
        {Type::effort, task->effortStringValue()},
        {Type::completed, task->complitedStringValue()},
        {Type::resourceNames, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        EXPECT_EQ(NDTaskViewValue::valueText(each.type, *task, context), each.text);
    }
    // Two empty strings would also compare equal above, so this makes sure that there was a
    // duration text to compare.
    EXPECT_FALSE(task->durationStringValue().isEmpty());
}

// Each kind goes through the same function but has to answer with its own text. Only the task's
// completion, set to 40, is also checked against a written-out string.
TEST_F(NDBoxTest, DurationsEffortsAndCompletionAreEachKindsOwnTexts)
{
    Group* group = addGroup();
    Task* task = addTask(QStringLiteral("Inside"), group->uniqueID());
    MileStone* milestone = addMileStone();
    task->complited(40);
    EXPECT_EQ(NDTaskViewValue::valueText(Type::completed, *group, context), group->complitedStringValue());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::duration, *group, context), group->durationStringValue());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::effort, *group, context), group->effortStringValue());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::completed, *milestone, context), milestone->complitedStringValue());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::duration, *milestone, context), milestone->durationStringValue());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::completed, *task, context), "40%");
}

TEST_F(NDBoxTest, DatesWithoutAFormatGivenUseTheLocaleAndFollowTheTimeOfDaySetting)
{
    Task* task = addTask();
    const NDValueContext plain;
    document.projectSettings()->setTimeOfDay(false);
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, plain), "Mon 04/03/2024");
    document.projectSettings()->setTimeOfDay(true);
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, plain), "Mon 04/03/2024 08:00:00");
    // The trailing space shows that a time follows the date without tying the test to the hour at
    // which the task ends.
    EXPECT_TRUE(NDTaskViewValue::valueText(Type::endDate, *task, plain).startsWith("Mon 04/03/2024 "));
    // Either part given alone replaces only its own part.
    const NDValueContext dayOnly{{}, [](double) { return QStringLiteral("Mo."); }};
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, dayOnly), "Mo. 04/03/2024 08:00:00");
    // A given date function supplies the whole date text, so no time is added although the time of
    // day is still switched on. The week day still comes from the locale.
    const NDValueContext dateOnly{[](double) { return QStringLiteral("4.3.24"); }, {}};
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, dateOnly), "Mon 4.3.24");
}

TEST_F(NDBoxTest, KeptDateTextsFollowALocaleOrZoneChange)
{
    Task* task = addTask();
    document.projectSettings()->setTimeOfDay(false);
    const NDValueContext plain;
    // Kept as a number so that the same instant can be shown in another zone: 08:00 on the 4th
    // less 10 hours is 22:00 on the 3rd, a Sunday.
    const double start = *task->startDate();
    // This reading has to come before the change: a text kept from it without regard to the locale
    // would turn up again in the next check.
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, plain), "Mon 04/03/2024");
    DateHelper::configure(DateHelper::timeZone(), QLocale(QLocale::German, QLocale::Germany), 2);
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, plain), "Mo. 04.03.24");
    // The same instant is another day in a zone 10 hours behind.
    DateHelper::configure(QTimeZone("Pacific/Honolulu"), QLocale(QLocale::German, QLocale::Germany), 2);
    EXPECT_EQ(NDTaskViewValue::localeDateText(start, false), "So. 03.03.24");
    // The date configuration outlasts this test, so it is put back for those that follow. The
    // checks above go on after a failure, so this line is still reached then.
    TestEnvironment::configureDates();
    EXPECT_EQ(NDTaskViewValue::valueText(Type::startDate, *task, plain), "Mon 04/03/2024");
}

TEST_F(NDBoxTest, ResourcesAreNamedInTheProjectsDisplayOrder)
{
    // Made in this order, the display order; a text sort would put "Ada" first.
    Staff* zoe = addPerson(QStringLiteral("Zoe"));
    Materials* sand = addMaterial(QStringLiteral("Sand"));
    Staff* ada = addPerson(QStringLiteral("Ada"));
    Task* task = addTask();
    // Ada is assigned before Zoe, so "Zoe; Ada" cannot come from the order of assigning either.
    task->addResourceWithID(ada->uniqueID());
    task->addResourceWithID(zoe->uniqueID());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::resourceNames, *task, context), "Zoe; Ada");
    task->addResourceWithID(sand->uniqueID());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::resourceNames, *task, context), "Zoe; Sand; Ada");
    // Moved to the top of the list, Ada is named first.
    project->changeResourceOrderFrom(2, 0);
    // Confirms the move from Zoe, Sand, Ada to Ada first, so that a failure below points at the
    // text and not at the order.
    ASSERT_EQ(project->resourcesOrder().front(), ada->uniqueID());
    EXPECT_EQ(NDTaskViewValue::valueText(Type::resourceNames, *task, context), "Ada; Zoe; Sand");
}

// The limit counts UTF-16 units, and exactly 200 stay uncut. In the pair case 199 + 2 + 1 = 202
// units are too many, and a cut at 200 would keep half of the pair, so only 199 remain before the
// ellipsis.
TEST(NDTaskViewValueTest, TitlesOverTwoHundredCharactersAreCutWithAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x89"); // two UTF-16 units
    const std::vector<std::pair<QString, QString>> cases{
        {QString(200, 'a'), QString(200, 'a')},
        {QString(201, 'a'), QString(200, 'a') + ellipsis},
        {QString(5000, 'b'), QString(200, 'b') + ellipsis},
        // A pair that would be split at the cut goes whole.
        {QString(199, 'c') + emoji + "d", QString(199, 'c') + ellipsis},
        {QString(), QString()},
    };
    for (const auto& [title, shown] : cases) {
        SCOPED_TRACE(title.size());
        EXPECT_EQ(NDTaskViewValue::shownTitle(title), shown);
    }
}

// The texts a build shares are the ones each box would write itself: spans
// kept by their seconds alone must not mix durations with efforts, nor one
// kind of item's text with another's.
TEST_F(NDBoxTest, SharedTextsAreEachItemsOwn)
{
    Group* group = addGroup();
    Task* day = addTask(QStringLiteral("Day"), group->uniqueID());
    Task* week = addTask(QStringLiteral("Week"), group->uniqueID());
    Task* same = addTask(QStringLiteral("Same as the day"));
    MileStone* milestone = addMileStone();
    // The spans overlap across kinds: 8 hours, or 28800 seconds, is the day's duration, the week's
    // effort and the third task's duration. A lookup that confused duration with effort would
    // return the wrong text here.
    day->effort(16 * 3600);
    day->duration(8 * 3600);
    week->effort(8 * 3600);
    week->duration(40 * 3600);
    // Negative zero compares equal to 0.0 but differs in its sign bit, so lookups by value and by
    // bits may treat it differently. The shared text has to match the item's own either way.
    same->effort(-0.0);
    same->duration(8 * 3600);
    NDSharedTexts shared;
    // One set of shared texts serves all the items, and the day comes again at the end, so a
    // repeated reading has to agree too.
    for (TaskProtocolMTG* item : std::vector<TaskProtocolMTG*>{day, week, same, milestone, group, day}) {
        for (int raw = -1; raw <= 7; ++raw) {
            const std::optional<Type> type = labelNetworkInfoViewLabelTypeFromRaw(raw);
            SCOPED_TRACE(item->title().toStdString() + " " + std::to_string(raw));
            EXPECT_EQ(shared.value(type, *item, context), NDTaskViewValue::valueText(type, *item, context));
            EXPECT_EQ(shared.label(type), NDTaskViewValue::labelText(type));
        }
    }
    // The items' spans differ, or the table would prove nothing.
    EXPECT_NE(day->durationStringValue(), week->durationStringValue());
    EXPECT_NE(day->effortStringValue(), week->effortStringValue());
}
