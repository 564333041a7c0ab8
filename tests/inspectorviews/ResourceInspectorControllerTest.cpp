/*
 * Drives a resource inspector window with simulated clicks, keystrokes and pasted text, then
 * checks the plan, what the window shows and how many undo steps were recorded. A test adds its
 * resources first and then calls open(), which clears the history and builds the inspector, so the
 * step counts that follow cover the test's own edits. Resources are held by id and looked up
 * again, because an undo puts other objects in place of the old ones. Refused input must leave the
 * value, the shown text and the history as they were.
 */
#include "ViewResourceFixture.h"

#include "CVTextField.h"
#include "CWColorWell.h"
#include "Color.h"
#include "Materials.h"
#include "RVSegmentView.h"
#include "ResourceInspectorController.h"
#include "Staff.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using Kind = ResourceInspectorController::NumberKind;

// The inspector belongs to the derived class, so it is destroyed before the members of the base
// fixture, among them the document it was given as a raw pointer.
class ResourceInspectorTest : public InspectorDocumentTest {
protected:
    std::unique_ptr<ResourceInspectorController> inspector;
    QStringList errors;

    // The loop in here walks a copy of the order, because removeResource shortens the plan's own
    // list while the loop runs.
    void SetUp() override
    {
        // The plan's own first resource goes: the tests name every resource.
        for (qint64 id : std::vector<qint64>(plan()->resourcesOrder()))
            plan()->removeResource(id);
    }
    // Call it after the resources are added: what happened before is cleared from the history
    // here, so undoSteps() starts at 0. A second call in the same test starts over with a new
    // inspector on the same document.
    void open()
    {
        startClean();
        inspector = std::make_unique<ResourceInspectorController>(document.get());
        // Both prompts answer at once, so no test waits for a person: the first returns a null
        // string, the second keeps its message in errors.
        inspector->setPrompts({[](QWidget*) { return QString(); },
                               [this](QWidget*, const QString& message) { errors << message; }});
        showWindow(inspector.get());
    }
    // The pointer is for immediate use; after an undo the id must be looked up again.
    Staff* person(qint64 id) const { return ResourcesProtocolGSME::asStaff(resource(id)); }
    QStringList listed() const { return itemsOf(inspector->popUpButtonResource()); }
    // On the round mark, where a click counts.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

    // Sends one key at a time, so the field's filter judges each character. Backspace empties the
    // selected text first, which also makes an empty text a real edit, and Return ends the edit so
    // that the inspector takes the value.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Pasted, as the clipboard hands a whole text to the field.
    static void paste(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // insert() replaces the selection in one go, so a filter sees the finished text instead of
        // its characters one by one. With an empty text it just deletes the selection.
        field->insert(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(ResourceInspectorTest, TheListIsInTitleOrderWithNumbersByValueAndEqualTitlesApart)
{
    const qint64 ten = addPerson(QStringLiteral("Resource 10"));
    const qint64 two = addPerson(QStringLiteral("Resource 2"));
    const qint64 three = addPerson(QStringLiteral("resource 3"));
    const qint64 twin = addPerson(QStringLiteral("Resource 2"));
    open();
    // By value 2 comes before 10, yet "resource 3" stands after "Resource 10": the difference in
    // letter case decides before the numbers are reached.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Resource 2"), QStringLiteral("Resource 2"),
                                     QStringLiteral("Resource 10"), QStringLiteral("resource 3")}));
    // The ids run parallel to the rows of the popup, which is how two rows with the same title
    // stay apart. Of the equal titles the one added first comes first.
    EXPECT_EQ(inspector->resourcesIDs(), (std::vector<qint64>{two, twin, ten, three}));
    // Coming to the front shows the first; each equal title picks its own.
    EXPECT_EQ(inspector->selectedResourceID(), two);
    pick(inspector->popUpButtonResource(), 1);
    EXPECT_EQ(inspector->selectedResourceID(), twin);
    pick(inspector->popUpButtonResource(), 3);
    EXPECT_EQ(inspector->selectedResourceID(), three);
    EXPECT_EQ(inspector->textFieldName()->text(), QStringLiteral("resource 3"));
}

TEST_F(ResourceInspectorTest, EachNumberEditIsOneUndoStepUndoneExactly)
{
    struct Case {
        const char* what;
        Kind kind;
        const char* text;
        bool pasted;
        double stored;
    };
    // Units round to the nearest whole number, so 12.5 gives 13 and 12.49 gives 12. Costs are cut,
    // not rounded: 12.349 becomes 12.34, where rounding would give 12.35. The comma case is
    // pasted, since a typed comma can be refused, as the filter test shows for units.
    const Case cases[] = {
        {"units rounded up at a half", Kind::Units, "12.5", false, 13},
        {"units rounded down", Kind::Units, "12.49", false, 12},
        {"productivity at least 1", Kind::Productivity, "0.5", false, 1},
        {"cost per use cut to cents", Kind::CostUse, "12.349", false, 12.34},
        {"cost per hour with a comma", Kind::CostHour, "1,5", true, 1.5},
    };
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Looks the person up at each call, as the undo below leaves an earlier pointer behind on
        // the old plan.
        const auto value = [&] {
            const Staff* p = person(anna);
            switch (c.kind) {
            case Kind::Units:
                return p->unit();
            case Kind::CostUse:
                return p->costToUse();
            case Kind::CostHour:
                return p->costPerHour();
            case Kind::Productivity:
                return p->productivity();
            }
            return 0.0;
        };
        CVTextField* field = inspector->numberField(c.kind);
        const double before = value();
        const QString shownBefore = field->text();
        const size_t steps = undoSteps();
        if (c.pasted)
            paste(field, QLatin1String(c.text));
        else
            type(field, QLatin1String(c.text));
        EXPECT_DOUBLE_EQ(value(), c.stored);
        EXPECT_EQ(undoSteps(), steps + 1);
        undo();
        EXPECT_DOUBLE_EQ(value(), before);
        // The undo replaced the plan: the inspector reads the live one.
        EXPECT_EQ(field->text(), shownBefore);
    }
}

TEST_F(ResourceInspectorTest, EmptyOrUnreadableNumbersKeepTheValueAndSayWhy)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    // Set straight on the model, which records no step, as the count of 0 below requires; reload()
    // then makes the field read the 250.
    person(anna)->setUnit(250);
    inspector->reload();
    // A lone "." gets past the filter, since it may begin a number, but cannot be read as one when
    // Return ends the edit.
    for (const char* text : {"", "."}) {
        SCOPED_TRACE(text);
        CVTextField* field = inspector->numberField(Kind::Units);
        type(field, QLatin1String(text));
        EXPECT_EQ(person(anna)->unit(), 250);
        EXPECT_EQ(undoSteps(), 0u);
        EXPECT_TRUE(field->hasError());
        // The refused text is replaced by the stored value in its display form, with the percent
        // sign that is absent while typing.
        EXPECT_EQ(field->text(), QStringLiteral("250%"));
    }
}

TEST_F(ResourceInspectorTest, TheFiltersRefuseWhatCannotBeStored)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    CVTextField* units = inspector->numberField(Kind::Units);
    units->setFocus();
    units->selectAll();
    QTest::keyClick(units, Qt::Key_Backspace);
    // A fifth digit would pass a person's 9999; a letter, a comma and a second "." never pass.
    QTest::keyClicks(units, QStringLiteral("1000"));
    // From 1000 the "0" would make 10000 and is dropped, then "x" and the comma; the first "." is
    // taken, the second dropped and "5" added, which leaves 1000.5.
    for (const char* key : {"0", "x", ",", ".", ".", "5"})
        QTest::keyClicks(units, QLatin1String(key));
    EXPECT_EQ(units->text(), QStringLiteral("1000.5"));
    QTest::keyClick(units, Qt::Key_Return);
    EXPECT_EQ(person(anna)->unit(), 1001);
    // Nor does a pasted number over the limit.
    units->selectAll();
    // The insert would replace the selected text; when it is refused the old text must stay whole,
    // not end up deleted.
    units->insert(QStringLiteral("99999"));
    EXPECT_EQ(units->text(), QStringLiteral("1 001%"));

    QLineEdit* name = inspector->textFieldName();
    type(name, QString(200, QLatin1Char('a')));
    EXPECT_EQ(resource(anna)->resourceTitle().size(), 200);
    name->setFocus();
    // The cursor goes to the end with nothing selected; otherwise the "b" could replace the
    // selected title instead of trying to become character 201.
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("b"));
    EXPECT_EQ(name->text().size(), 200);
}

TEST_F(ResourceInspectorTest, ARenameIsOneStepAndRefusedOrSameNamesMakeNone)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    const qint64 zoe = addPerson(QStringLiteral("Zoe"));
    open();
    type(inspector->textFieldName(), QStringLiteral("Ada"));
    EXPECT_EQ(resource(anna)->resourceTitle(), QStringLiteral("Ada"));
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Ada"), QStringLiteral("Zoe")}));

    struct Refused {
        const char* what;
        QString text;
    };
    // Pasted, because a Tab key moves the focus instead of entering a character. None of the three
    // may add a step, so the single undo below goes straight back to "Anna".
    const Refused refused[] = {{"empty", QString()},
                               {"control character", QStringLiteral("A\tB")},
                               {"same name", QStringLiteral("Ada")}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        paste(inspector->textFieldName(), r.text);
        EXPECT_EQ(resource(anna)->resourceTitle(), QStringLiteral("Ada"));
        EXPECT_EQ(undoSteps(), 1u);
        EXPECT_EQ(inspector->textFieldName()->text(), QStringLiteral("Ada"));
    }
    undo();
    EXPECT_EQ(resource(anna)->resourceTitle(), QStringLiteral("Anna"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Zoe")}));
    EXPECT_EQ(resource(zoe)->resourceTitle(), QStringLiteral("Zoe"));
}

TEST_F(ResourceInspectorTest, ArrowKeysStepWithinTheLimitsAndRecordNothingAtThem)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    struct Case {
        const char* what;
        Kind kind;
        double start;
        Qt::Key key;
        double after;
        size_t steps;
    };
    // A step that would leave the range stops at the limit: 0.5 down gives 0 and one step, while 0
    // down gives 0 again and no step.
    const Case cases[] = {
        {"units up", Kind::Units, 100, Qt::Key_Up, 101, 1},
        {"units up at the top", Kind::Units, 9999, Qt::Key_Up, 9999, 0},
        {"units down at the bottom", Kind::Units, 1, Qt::Key_Down, 1, 0},
        {"cost down below a unit", Kind::CostUse, 0.5, Qt::Key_Down, 0, 1},
        {"cost down at 0", Kind::CostUse, 0, Qt::Key_Down, 0, 0},
        {"productivity up", Kind::Productivity, 100, Qt::Key_Up, 101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Staff* p = person(anna);
        if (c.kind == Kind::Units)
            p->setUnit(c.start);
        else if (c.kind == Kind::CostUse)
            p->setCostToUse(c.start);
        else
            p->setProductivity(c.start);
        inspector->reload();
        // Clears the history after the start value is in place, so the count covers the key press
        // alone.
        startClean();
        CVTextField* field = inspector->numberField(c.kind);
        field->setFocus();
        QTest::keyClick(field, c.key);
        QApplication::processEvents();
        p = person(anna);
        const double now = c.kind == Kind::Units ? p->unit() : c.kind == Kind::CostUse ? p->costToUse() : p->productivity();
        EXPECT_DOUBLE_EQ(now, c.after);
        EXPECT_EQ(undoSteps(), c.steps);
    }

    // A held key: the repeated presses and releases, then the last release,
    // make one step for the whole run, undone at once.
    person(anna)->setUnit(100);
    inspector->reload();
    startClean();
    CVTextField* units = inspector->numberField(Kind::Units);
    units->setFocus();
    for (int i = 0; i < 5; ++i) {
        // Only the first press and the last release are not marked as repeats; that last release
        // ends the run. Five presses take 100 to 105.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(units, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), i < 4);
        QApplication::sendEvent(units, &release);
        QApplication::processEvents();
    }
    EXPECT_DOUBLE_EQ(person(anna)->unit(), 105);
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(person(anna)->unit(), 100);
}

TEST_F(ResourceInspectorTest, ChangingTheKindIsOneStepAndDisablesWhatAMaterialLacks)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    RVSegmentView* kind = inspector->segmentViewType();
    QTest::mouseClick(kind, Qt::LeftButton, {}, kind->cellRect(1).center().toPoint());
    ASSERT_TRUE(resource(anna)->isMaterials());
    EXPECT_EQ(undoSteps(), 1u);
    for (Kind k : {Kind::CostHour, Kind::Productivity}) {
        EXPECT_FALSE(inspector->numberField(k)->isEnabled());
        EXPECT_EQ(inspector->numberField(k)->text(), QStringLiteral("0"));
    }
    // A material's units may pass a person's limit.
    type(inspector->numberField(Kind::Units), QStringLiteral("20000"));
    EXPECT_EQ(resource(anna)->asMaterials()->unit(), 20000);
    // The first undo takes back the 20000 units, the second the change of kind.
    undo();
    undo();
    EXPECT_TRUE(resource(anna)->isStaff());
    EXPECT_EQ(kind->selectedIndex(), 0);
    EXPECT_TRUE(inspector->numberField(Kind::Productivity)->isEnabled());
}

TEST_F(ResourceInspectorTest, NewAndDeleteAreOneStepEachAndShowTheRightResource)
{
    struct Case {
        const char* what;
        int count;
        int deleted;
        int shownAfter; // index in the new list, -1: none
    };
    // The resource after the deleted one moves up into its index and is shown, so index 2 of five
    // stays at 2. Deleting index 4 leaves four, and the new last one, index 3, is shown.
    const Case cases[] = {{"middle of five", 5, 2, 2}, {"last of five", 5, 4, 3}, {"the only one", 1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (qint64 id : std::vector<qint64>(plan()->resourcesOrder()))
            plan()->removeResource(id);
        for (int i = 0; i < c.count; ++i)
            addPerson(QStringLiteral("P%1").arg(i));
        open();
        pick(inspector->popUpButtonResource(), c.deleted);
        const qint64 gone = inspector->selectedResourceID();
        std::vector<qint64> rest = inspector->resourcesIDs();
        rest.erase(rest.begin() + c.deleted);
        QTest::mouseClick(inspector->buttonDeleteResource(), Qt::LeftButton);
        EXPECT_EQ(resource(gone), nullptr);
        EXPECT_EQ(undoSteps(), 1u);
        EXPECT_EQ(inspector->resourcesIDs(), rest);
        EXPECT_EQ(inspector->selectedResourceID(), c.shownAfter < 0 ? -1 : rest[static_cast<size_t>(c.shownAfter)]);
        EXPECT_EQ(inspector->buttonDeleteResource()->isEnabled(), c.shownAfter >= 0);
        EXPECT_EQ(inspector->textFieldName()->isEnabled(), c.shownAfter >= 0);
        undo();
        EXPECT_NE(resource(gone), nullptr);
        EXPECT_EQ(inspector->resourcesIDs().size(), static_cast<size_t>(c.count));
    }

    // The last case ended with its one resource restored and the history empty, so the count of 1
    // below belongs to this click.
    QTest::mouseClick(inspector->buttonNewResource(), Qt::LeftButton);
    const qint64 made = inspector->selectedResourceID();
    ASSERT_NE(resource(made), nullptr);
    EXPECT_TRUE(resource(made)->isStaff());
    EXPECT_EQ(undoSteps(), 1u);
    // A new resource starts hidden in the resource chart.
    EXPECT_TRUE(inspector->radioButtonHide()->isChecked());
    EXPECT_FALSE(inspector->radioButtonShow()->isChecked());
    undo();
    EXPECT_EQ(resource(made), nullptr);
}

TEST_F(ResourceInspectorTest, ShowingInTheResourceChartMarksTheDocumentWithoutAnUndoStep)
{
    const qint64 a = addPerson(QStringLiteral("A"));
    const qint64 b = addPerson(QStringLiteral("B"));
    const qint64 c = addPerson(QStringLiteral("C"));
    plan()->setShowingResources({b});
    open();
    EXPECT_FALSE(inspector->radioButtonShowAll()->isChecked());
    EXPECT_FALSE(inspector->radioButtonHideAll()->isChecked());

    const quint64 changesBefore = document->changeSerial();
    click(inspector->radioButtonShowAll());
    // The resource already showing keeps its place and the missing ones are added behind it: b,
    // then a and c.
    EXPECT_EQ(plan()->showingResources(), (std::vector<qint64>{b, a, c}));
    EXPECT_TRUE(inspector->radioButtonShowAll()->isChecked());
    EXPECT_TRUE(inspector->radioButtonShow()->isChecked());
    EXPECT_TRUE(document->isDocumentEdited());
    // A counted change, or undo and redo would take a state without it for
    // the current one.
    EXPECT_GT(document->changeSerial(), changesBefore);

    // The selected resource is a, so it alone leaves the list; with b and c left, neither of the
    // two radio buttons for all is on.
    click(inspector->radioButtonHide());
    EXPECT_EQ(plan()->showingResources(), (std::vector<qint64>{b, c}));
    EXPECT_FALSE(inspector->radioButtonShowAll()->isChecked());
    EXPECT_FALSE(inspector->radioButtonHideAll()->isChecked());

    click(inspector->radioButtonHideAll());
    EXPECT_TRUE(plan()->showingResources().empty());
    EXPECT_TRUE(inspector->radioButtonHideAll()->isChecked());
    EXPECT_TRUE(inspector->radioButtonHide()->isChecked());
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(ResourceInspectorTest, AColourIsOneStepAndTheSameColourNone)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    const Color red = Color::fromBytes(200, 30, 30);
    inspector->colorWell()->setColor(red);
    EXPECT_EQ(resource(anna)->color(), red);
    EXPECT_EQ(undoSteps(), 1u);
    inspector->colorWell()->setColor(red);
    EXPECT_EQ(undoSteps(), 1u);
    undo();
    EXPECT_NE(resource(anna)->color(), red);
    EXPECT_EQ(inspector->colorWell()->color(), resource(anna)->color());
}

TEST_F(ResourceInspectorTest, TwoDocumentsInspectorsNeverCross)
{
    const qint64 anna = addPerson(QStringLiteral("Anna"));
    open();
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    other->undoRedoManager();
    // Declared after other, so it is destroyed before the document it points to.
    ResourceInspectorController otherInspector(other.get());
    showWindow(&otherInspector);
    const QStringList otherList = itemsOf(otherInspector.popUpButtonResource());

    type(inspector->textFieldName(), QStringLiteral("Ada"));
    QTest::mouseClick(inspector->buttonNewResource(), Qt::LeftButton);
    EXPECT_EQ(itemsOf(otherInspector.popUpButtonResource()), otherList);
    EXPECT_TRUE(other->undoRedoManager()->undoArr().empty());

    QTest::mouseClick(otherInspector.buttonNewResource(), Qt::LeftButton);
    // The rename and the new resource make two; the click in the other window adds to the other
    // history only.
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(resource(anna)->resourceTitle(), QStringLiteral("Ada"));
    EXPECT_EQ(other->undoRedoManager()->undoArr().size(), 1u);
}

} // namespace
