/*
 * Drives the inspector's predecessor, successor and resource sections through real widgets and
 * checks the plan behind them. The fixture builds a small document, shows the three sections in a
 * host window and empties the undo stack, so a test can count its own edits as undo steps. A test
 * picks an item with setTaskID, edits through a model, cell, list or popover, then compares the
 * plan, the step count and what the table shows. Changes made outside the sections reach them as
 * announcements, which are read when events are processed, so many checks follow a call to
 * processEvents. An undo can replace the Project object, so items and links are looked up again by
 * id rather than kept as pointers.
 */
#include "CBComboBox.h"
#include "CVDocument.h"
#include "DurationEffortSettingsViewController.h"
#include "ExpandedView.h"
#include "FieldReading.h"
#include "Group.h"
#include "Materials.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourceSettingsViewController.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TIAssignmentTableModel.h"
#include "TIDeleteCellView.h"
#include "TIDurationCellView.h"
#include "TILinkTableModel.h"
#include "TableViewExtended.h"
#include "Task.h"
#include "ThemedPainting.h"
#include "TaskInspectorLinkSections.h"
#include "TaskInspectorLinkSectionsEdits.h"
#include "UndoRedoManager.h"
#include "ValidationTextField.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A plan of four tasks A, B, C, D, a group G holding E, and the people
// Anna and Res 10 besides the new document's own; links A→C (FS) and C→D.
class LinkSectionsFixture : public ::testing::Test {
protected:
    // The order matters: the plan is built first, then the undo manager starts listening and is
    // reset, so building the plan leaves no steps behind and steps() starts at 0. The widgets come
    // last, because the sections take the finished document.
    void SetUp() override
    {
        document = CVDocument::newDocument();
        Project* plan = project();
        for (const char* title : {"A", "B", "C", "D"})
            ids[title] = add(Task::initWithDefaultsAndTitle(QString::fromLatin1(title), -1, -1, document.get()));
        ids["G"] = add(Group::initWithDefaultsAndTitle(QStringLiteral("G"), -1, -1, document.get()));
        ids["E"] = add(Task::initWithDefaultsAndTitle(QStringLiteral("E"), -1, ids["G"], document.get()));
        plan->taskFromIDInt(ids["E"])->father(ids["G"]);
        // Runs once the outline is complete, with E already under G; the WBS column of the link
        // tables is compared with these texts later.
        plan->formWBSStrings();
        for (const char* name : {"Anna", "Res 10"}) {
            // The id is taken from the plan's counter and the counter is advanced by hand before
            // the person is added. Without the advance, Anna and Res 10 would get the same id and
            // the map of people could not tell them apart.
            const qint64 id = plan->resourceCurID();
            plan->setResourceCurID(id + 1);
            plan->addResourcesObject(std::make_unique<Staff>(document.get(), id, QString::fromLatin1(name)));
            people[name] = id;
        }
        linkAC = Relation::createDefaultFrom(ids["A"], ids["C"], document.get())->uniqueID();
        Relation::createDefaultFrom(ids["C"], ids["D"], document.get());
        manager = document->undoRedoManager();
        manager->addNotifications();
        // Clears whatever was recorded so far; tests that compare steps() with a plain 0 or 1
        // depend on it.
        manager->reset();

        host = std::make_unique<QWidget>();
        host->resize(300, 700);
        // The host is the parent and deletes the sections, so the fixture keeps a plain pointer
        // and does not free it.
        sections = new TaskInspectorLinkSections(document.get(), host.get());
        auto* layout = new QVBoxLayout(host.get());
        layout->addWidget(sections->expandedViewPrerequisites());
        layout->addWidget(sections->expandedViewDependends());
        layout->addWidget(sections->expandedViewAssignts());
        layout->addStretch();
        // From here on a posted change, such as ChangeRelation, makes the sections read the plan
        // again. TearDown undoes this.
        sections->addNotification();
        host->show();
        // Keyboard focus goes to widgets of the active window, and several tests set the focus on
        // a list to have its candidates built.
        QApplication::setActiveWindow(host.get());
        // A failure here skips the test body, but TearDown still runs; sections, host and manager
        // are already set by then, so it can use them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Taken down in the reverse order of SetUp: the sections stop listening before the host
    // deletes them, and both go while the document they refer to still exists.
    void TearDown() override
    {
        sections->removeNotifications();
        host.reset();
        manager->removeNotifications();
    }

    // Hands the item over to the plan and reads the id from the object the plan returns, since the
    // pointer passed in is empty after the move.
    qint64 add(std::unique_ptr<TaskProtocolMTG> item)
    {
        return project()->addTasksObject(std::move(item))->uniqueID();
    }
    // Asks the document on each call, because an undo may put another Project in place; a pointer
    // kept from before would point to the old plan.
    Project* project() const { return document->project(); }
    // Looks an item up by the title it had in SetUp. The key stays the same after a rename, so
    // item("A") still finds the task once it is called "Survey". A title that is not in the map
    // throws std::out_of_range.
    TaskProtocolMTG* item(const char* title) const { return project()->taskFromIDInt(ids.at(title)); }
    std::size_t steps() const { return manager->undoArr().size(); }

    // Everything the sections edit, as one comparable text.
    QString planState() const
    {
        QStringList parts;
        for (const auto& [id, link] : project()->relations())
            parts << QStringLiteral("L%1:%2>%3:%4:%5")
                         .arg(id)
                         .arg(link->from())
                         .arg(link->to())
                         .arg(storedConnectType(link->typeOfRelation()))
                         .arg(link->connectionTimeBuffer());
        for (const char* title : {"A", "B", "C", "D", "E"}) {
            const TaskProtocolMTG* each = item(title);
            parts << each->title();
            for (const auto& [resource, amount] : each->resources())
                parts << QStringLiteral("R%1=%2").arg(resource).arg(amount);
        }
        return parts.join(QLatin1Char(' '));
    }

    // Clicks the centre of a button drawn inside a cell. The caller passes the function that works
    // out the button's rectangle from the cell's, so the click follows the real layout. visualRect
    // is in viewport coordinates, which is why the viewport gets the click. Events are processed
    // before returning, so the reload that follows an edit has run.
    void clickCell(QTableView* table, int row, int column, QRect (*button)(const QRect&))
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button(cell).center());
        QApplication::processEvents();
    }
    // Reads the display text from the model, that is, what the cell paints and not what the plan
    // stores.
    QString shown(QTableView* table, int row, int column) const
    {
        return table->model()->index(row, column).data().toString();
    }
    // Gives the position that chooseCandidate expects for an item or resource id, or -1 when the
    // list does not offer it. The list is fetched anew on each call, because it is rebuilt on
    // focus and after additions; a position found earlier may belong to another candidate by then.
    int candidateIndex(CBComboBox* combo, qint64 id) const
    {
        const std::vector<qint64>& list = sections->candidates(combo);
        const auto found = std::find(list.begin(), list.end(), id);
        return found == list.end() ? -1 : static_cast<int>(found - list.begin());
    }

    // Owns the plan and the undo manager. It is declared before the host, so it would outlive the
    // widgets even without the explicit reset in TearDown.
    std::unique_ptr<CVDocument> document;
    std::map<std::string, qint64> ids;
    std::map<std::string, qint64> people;
    qint64 linkAC = -1;
    // Borrowed from the document. Unlike the Project, it is used unchanged across undo and redo.
    UndoRedoManager* manager = nullptr;
    std::unique_ptr<QWidget> host;
    TaskInspectorLinkSections* sections = nullptr;
};

} // namespace

// Each edit the sections make is one undo step, and undoing it gives back
// the plan exactly as it was; redo makes it again.
TEST_F(LinkSectionsFixture, EachEditIsOneUndoStepUndoneExactly)
{
    const qint64 anna = people.at("Anna");
    // An edit runs while the named item is shown. It is a callable, so the models and lists are
    // asked for after setTaskID has filled them, not when the table of cases is built.
    struct Case {
        const char* name;
        const char* item;
        std::function<void()> edit;
    };
    // For item C, row 0 of the predecessors is the link from A, the one that the type, lag, rename
    // and delete cases work on. The text " -1d " shows that blanks around a lag are accepted and
    // that a negative one is stored as a lead.
    const Case cases[] = {
        {"type", "C",
         [&] { sections->prerequisitesModel()->setData(sections->prerequisitesModel()->index(0, TILinkTableModel::ConnectColumn), qint64(3)); }},
        {"lag", "C",
         [&] { sections->prerequisitesModel()->setData(sections->prerequisitesModel()->index(0, TILinkTableModel::DurationColumn), QStringLiteral("2d")); }},
        {"lead", "C",
         [&] { sections->prerequisitesModel()->setData(sections->prerequisitesModel()->index(0, TILinkTableModel::DurationColumn), QStringLiteral(" -1d ")); }},
        {"rename", "C",
         [&] { sections->prerequisitesModel()->setData(sections->prerequisitesModel()->index(0, TILinkTableModel::TaskTitleColumn), QStringLiteral("Survey")); }},
        {"delete", "C",
         [&] { clickCell(sections->tableViewPrerequisites(), 0, TILinkTableModel::DeleteColumn, &TIDeleteCellView::buttonRect); }},
        {"add predecessor", "C",
         [&] {
             // The three adding cases load their candidates in three ways: a mouse click that
             // opens the list, keyboard focus, and a direct loadCandidates. The popup is closed
             // again, since the choice is made by index and not in the popup.
             QTest::mouseClick(sections->comboBoxPrerequisites(), Qt::LeftButton);
             sections->comboBoxPrerequisites()->hidePopup();
             sections->chooseCandidate(sections->comboBoxPrerequisites(), candidateIndex(sections->comboBoxPrerequisites(), ids.at("B")));
         }},
        {"add successor", "A",
         [&] {
             sections->comboBoxDependends()->setFocus();
             QApplication::processEvents();
             sections->chooseCandidate(sections->comboBoxDependends(), candidateIndex(sections->comboBoxDependends(), ids.at("B")));
         }},
        {"assign", "A",
         [&] {
             sections->loadCandidates(sections->comboBoxAssignts());
             sections->chooseCandidate(sections->comboBoxAssignts(), candidateIndex(sections->comboBoxAssignts(), anna));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sections->setTaskID(ids.at(c.item));
        const QString before = planState();
        // Counted anew for each case, so the check is on the difference of one and not on what
        // earlier cases left on the stack.
        const std::size_t count = steps();
        c.edit();
        EXPECT_EQ(steps(), count + 1);
        EXPECT_FALSE(manager->hasBuffer());
        const QString after = planState();
        // Guards against an edit that records a step but changes nothing; without it the undo
        // comparison below would pass for such an edit too.
        EXPECT_NE(after, before);
        manager->undo();
        EXPECT_EQ(planState(), before);
        manager->redo();
        EXPECT_EQ(planState(), after);
        // Leaves the plan as the case found it, so the next one starts from the same links, titles
        // and assignments.
        manager->undo();
    }
}

// Removing an assignment in its row and changing its amount in the popover
// are one step each too.
TEST_F(LinkSectionsFixture, AssignmentRemovalAndAmountAreOneStepEach)
{
    const qint64 anna = people.at("Anna");
    static_cast<Task*>(item("B"))->addResourceWithID(anna);
    // The assignment is part of the preparation, so its step is dropped and the counts below start
    // at 0.
    manager->reset();
    sections->setTaskID(ids.at("B"));
    QTableView* table = sections->tableViewAssignts();
    const int row = [&] {
        const auto& rows = sections->assigntsModel()->resourceIDs();
        return static_cast<int>(std::find(rows.begin(), rows.end(), anna) - rows.begin());
    }();

    const QString before = planState();
    sections->openAssignmentPopover(row);
    ResourceSettingsViewController* popover = sections->resourceSettingsViewController();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isShowPopOver());
    // The field already shows an amount; selecting it makes the typed digits replace it instead of
    // being inserted into it.
    popover->textFieldAssign()->selectAll();
    QTest::keyClicks(popover->textFieldAssign(), QStringLiteral("50"));
    QTest::keyClick(popover->textFieldAssign(), Qt::Key_Return);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), anna), 50.0);
    EXPECT_EQ(popover->textFieldAssign()->text(), QStringLiteral("50%"));
    // The button takes 10 from the 50 just typed, which gives 40, and records a second step apart
    // from the typed one.
    QTest::mouseClick(popover->buttonAssignMinus(), Qt::LeftButton);
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), anna), 40.0);
    popover->close();
    // Two undos for two steps: 40 goes back to 50, and 50 to the amount the assignment began with.
    // The stack is then empty again, which is why the deletion below is expected to leave exactly
    // one step.
    manager->undo();
    manager->undo();
    EXPECT_EQ(planState(), before);

    clickCell(table, row, TIAssignmentTableModel::DeleteResourceColumn, &TIDeleteCellView::buttonRect);
    EXPECT_EQ(steps(), 1u);
    // A removed assignment has no amount at all, which is different from an amount of 0.
    EXPECT_FALSE(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), anna).has_value());
    manager->undo();
    EXPECT_EQ(planState(), before);
    // The table reads the plan again with the events, so the restored row is looked for after they
    // have run.
    QApplication::processEvents();
    EXPECT_EQ(sections->assigntsModel()->resourceIDs(), std::vector<qint64>{anna});
}

// Edits that change nothing, and texts that cannot be stored, record no
// step and keep the value; the refused ones say why.
TEST_F(LinkSectionsFixture, NoChangeAndBadTextsRecordNothingAndKeepTheValue)
{
    sections->setTaskID(ids.at("C"));
    TILinkTableModel* model = sections->prerequisitesModel();
    struct Case {
        const char* name;
        int column;
        QVariant value;
        bool refused;
    };
    const Case cases[] = {
        {"same type", TILinkTableModel::ConnectColumn, qint64(0), false},
        {"same lag", TILinkTableModel::DurationColumn, model->index(0, TILinkTableModel::DurationColumn).data(), false},
        {"same title", TILinkTableModel::TaskTitleColumn, QStringLiteral("A"), false},
        {"empty lag", TILinkTableModel::DurationColumn, QString(), true},
        {"unreadable lag", TILinkTableModel::DurationColumn, QStringLiteral("soon"), true},
        {"empty title", TILinkTableModel::TaskTitleColumn, QString(), true},
        {"control character", TILinkTableModel::TaskTitleColumn, QStringLiteral("A\u0007B"), true},
        {"over 200 characters", TILinkTableModel::TaskTitleColumn, QString(201, QLatin1Char('x')), true},
    };
    const QString before = planState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setData(model->index(0, c.column), c.value);
        EXPECT_EQ(steps(), 0u);
        EXPECT_FALSE(manager->hasBuffer());
        EXPECT_EQ(planState(), before);
        // An edit without effect leaves the error text empty, while a refused one fills it. The
        // refused cases come last, so the empty text is checked before anything has been refused.
        EXPECT_EQ(sections->errorText(sections->tableViewPrerequisites()).isEmpty(), !c.refused);
    }
    // 200 characters are a title still.
    model->setData(model->index(0, TILinkTableModel::TaskTitleColumn), QString(200, QLatin1Char('x')));
    EXPECT_EQ(item("A")->title(), QString(200, QLatin1Char('x')));
    EXPECT_EQ(steps(), 1u);
}

// A link replaced by another at the same count of rows gets its own row:
// the table follows the list of ids, not the number of rows.
TEST_F(LinkSectionsFixture, AReplacedLinkGetsItsNewRow)
{
    sections->setTaskID(ids.at("C"));
    QTableView* table = sections->tableViewPrerequisites();
    ASSERT_EQ(table->model()->rowCount(), 1);
    // In this plan the WBS text of A and of B equals the item's id, so the number in the column
    // tells which item the row stands for.
    EXPECT_EQ(shown(table, 0, TILinkTableModel::WBSStringColumn), QString::number(ids.at("A")));
    // Replaced in one go, as an undo or another window may: one
    // announcement afterwards, the count of rows unchanged.
    sections->removeNotifications();
    project()->relation(linkAC)->killSelf();
    const qint64 replacement = Relation::createDefaultFrom(ids.at("B"), ids.at("C"), document.get())->uniqueID();
    sections->addNotification();
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, replacement, document.get());
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(sections->prerequisitesModel()->relationIDs(), std::vector<qint64>{replacement});
    EXPECT_EQ(shown(table, 0, TILinkTableModel::WBSStringColumn), QString::number(ids.at("B")));
    EXPECT_EQ(shown(table, 0, TILinkTableModel::TaskTitleColumn), QStringLiteral("B"));
}

// A reload with the same rows repaints the rows that show something new
// (a lag or a title changed elsewhere) and only those.
TEST_F(LinkSectionsFixture, AReloadRepaintsTheRowsThatShowSomethingNew)
{
    // Together with the link from C made in SetUp, D now has three predecessors. In outline order
    // A is row 0, B row 1 and C row 2, which are the row numbers the cases expect.
    const qint64 fromB = Relation::createDefaultFrom(ids.at("B"), ids.at("D"), document.get())->uniqueID();
    Relation::createDefaultFrom(ids.at("A"), ids.at("D"), document.get());
    sections->setTaskID(ids.at("D"));
    TILinkTableModel* model = sections->prerequisitesModel();
    ASSERT_EQ(model->rowCount(), 3);
    QSignalSpy repainted(model, &QAbstractItemModel::dataChanged);
    // Unfolds each dataChanged signal into the rows it covers and empties the spy for the next
    // case. A signal from row 0 to row 2 would give 0, 1, 2; a row announced twice appears twice,
    // so the comparison also catches needless repaints.
    const auto rowsRepainted = [&] {
        std::vector<int> rows;
        for (const QList<QVariant>& signal : repainted)
            for (int row = signal.at(0).toModelIndex().row(); row <= signal.at(1).toModelIndex().row(); ++row)
                rows.push_back(row);
        repainted.clear();
        return rows;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int> rows;
    };
    // The lag case calls no reload itself: setting the buffer has to reach the sections on its own
    // by the time events are processed. The other two reload explicitly, the first to show that a
    // reload without a change repaints nothing.
    const Case cases[] = {
        {"nothing changed", [&] { sections->reload(); }, {}},
        {"lag of B's link", [&] { project()->relation(fromB)->connectionTimeBuffer(3600.0); }, {1}},
        {"A renamed", [&] { item("A")->title(QStringLiteral("Alpha")); sections->reload(); }, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        QApplication::processEvents();
        EXPECT_EQ(rowsRepainted(), c.rows);
    }
}

// Rows follow the other item's place in the outline, not link ids.
TEST_F(LinkSectionsFixture, RowsFollowTheOtherItemsOutlineOrder)
{
    // Links into D from B and A made after C→D: ids C, B, A; outline A, B, C.
    Relation::createDefaultFrom(ids.at("B"), ids.at("D"), document.get());
    Relation::createDefaultFrom(ids.at("A"), ids.at("D"), document.get());
    sections->setTaskID(ids.at("D"));
    QTableView* table = sections->tableViewPrerequisites();
    QStringList titles;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        titles << shown(table, row, TILinkTableModel::TaskTitleColumn);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

// An undo while the amount popover is open replaces the plan; the next
// amount typed there reaches the task of the live plan.
TEST_F(LinkSectionsFixture, AnAmountAfterAnUndoWhileThePopoverIsOpenReachesTheLiveItem)
{
    const qint64 anna = people.at("Anna");
    static_cast<Task*>(item("B"))->addResourceWithID(anna);
    manager->reset();
    sections->setTaskID(ids.at("B"));
    const auto& rows = sections->assigntsModel()->resourceIDs();
    sections->openAssignmentPopover(static_cast<int>(std::find(rows.begin(), rows.end(), anna) - rows.begin()));
    ResourceSettingsViewController* popover = sections->resourceSettingsViewController();
    ASSERT_NE(popover, nullptr);
    // Kept for comparing addresses and not followed after the undo, when the object may be gone.
    const Project* before = project();
    ValidationTextField* field = popover->textFieldAssign();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("60"));
    QTest::keyClick(field, Qt::Key_Return);
    manager->undo();
    ASSERT_NE(project(), before) << "undo is expected to replace the plan";
    // The open popover has followed the undo: 60 is gone and the field shows the 100 percent the
    // assignment started with, without being opened again.
    EXPECT_EQ(field->text(), QStringLiteral("100%"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("70"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), anna), 70.0);
    EXPECT_TRUE(popover->errorText().isEmpty());
    // An unreadable amount keeps the value and says so.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("."));
    QTest::keyClick(field, Qt::Key_Return);
    // The refused "." leaves the 70 typed before it in the plan.
    EXPECT_EQ(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), anna), 70.0);
    EXPECT_FALSE(popover->errorText().isEmpty());
}

// The popover's buttons, keys and typing by kind of resource: a person
// steps by 10 percent with the buttons and 1 with the arrows, a material by
// 1; typed amounts are rounded and "," reads as "."; Escape closes it.
TEST_F(LinkSectionsFixture, ThePopoverStepsAndReadsAmountsByKindOfResource)
{
    // Takes an id from the same counter as the people in SetUp and advances it, so the material
    // cannot share an id with one of them.
    const qint64 material = project()->resourceCurID();
    project()->setResourceCurID(material + 1);
    project()->addResourcesObject(std::make_unique<Materials>(document.get(), material, QStringLiteral("Bricks")));
    const qint64 anna = people.at("Anna");
    static_cast<Task*>(item("B"))->addResourceWithID(anna);
    static_cast<Task*>(item("B"))->addResourceWithID(material);
    manager->reset();
    sections->setTaskID(ids.at("B"));
    // Searches the model's current list each time, as the test has two assignments and does not
    // rely on their order.
    const auto rowOf = [&](qint64 id) {
        const auto& rows = sections->assigntsModel()->resourceIDs();
        return static_cast<int>(std::find(rows.begin(), rows.end(), id) - rows.begin());
    };
    struct Case {
        const char* name;
        qint64 resource;
        std::function<void(ResourceSettingsViewController*)> act;
        double expected;
        QString shown;
    };
    // Returns an action that types the text over the old one and presses Return. The inner lambda
    // holds its own copy of the text, because it runs long after the call that made it.
    const auto type = [](const QString& text) {
        return [text](ResourceSettingsViewController* popover) {
            popover->textFieldAssign()->selectAll();
            QTest::keyClicks(popover->textFieldAssign(), text);
            QTest::keyClick(popover->textFieldAssign(), Qt::Key_Return);
        };
    };
    // The person's cases build on each other and depend on their order: plus stays at 100, minus
    // gives 90, two arrows give 92, "12,6" is read as 12.6 and rounded to 13, and 0 is raised to
    // 1. For the material the expected number is not used; the loop takes the amount before the
    // click plus 1.
    const Case cases[] = {
        {"person plus", anna, [](auto* p) { QTest::mouseClick(p->buttonAssignPlus(), Qt::LeftButton); }, 100.0, QStringLiteral("100%")},
        {"person minus", anna, [](auto* p) { QTest::mouseClick(p->buttonAssignMinus(), Qt::LeftButton); }, 90.0, QStringLiteral("90%")},
        {"person up twice", anna,
         [](auto* p) {
             QTest::keyClick(p->textFieldAssign(), Qt::Key_Up);
             QTest::keyClick(p->textFieldAssign(), Qt::Key_Up);
             QTest::keyClick(p->textFieldAssign(), Qt::Key_Return);
         },
         92.0, QStringLiteral("92%")},
        {"person typed with a comma", anna, type(QStringLiteral("12,6")), 13.0, QStringLiteral("13%")},
        {"person typed 0", anna, type(QStringLiteral("0")), 1.0, QStringLiteral("1%")},
        {"material plus", material, [](auto* p) { QTest::mouseClick(p->buttonAssignPlus(), Qt::LeftButton); }, 0.0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = *TaskInspectorLinkEdits::amount(*project(), ids.at("B"), c.resource);
        sections->openAssignmentPopover(rowOf(c.resource));
        ResourceSettingsViewController* popover = sections->resourceSettingsViewController();
        ASSERT_NE(popover, nullptr);
        // The effort field is shown for a person and hidden for a material.
        EXPECT_EQ(popover->textFieldAssignEffort()->isHidden(), c.resource == material);
        c.act(popover);
        const double expected = c.resource == material ? before + 1.0 : c.expected;
        EXPECT_EQ(TaskInspectorLinkEdits::amount(*project(), ids.at("B"), c.resource), expected);
        if (!c.shown.isEmpty())
            EXPECT_EQ(popover->textFieldAssign()->text(), c.shown);
        // Closes the popover before the next case opens it, possibly for the other kind of
        // resource.
        QTest::keyClick(popover, Qt::Key_Escape);
        EXPECT_FALSE(popover->isShowPopOver());
    }
}

// A group's assignments follow its items: no delete buttons, no popover,
// no resource list; a task has all three.
TEST_F(LinkSectionsFixture, AGroupHasNoDeleteButtonsNoPopoverAndNoResourceList)
{
    const qint64 anna = people.at("Anna");
    static_cast<Task*>(item("E"))->addResourceWithID(anna);
    struct Case {
        const char* item;
        bool editable;
    };
    // Both items show one row for the same assignment: E holds it, and G shows it because E is its
    // child. What differs is therefore the editing and not the content.
    for (const Case c : {Case{"G", false}, Case{"E", true}}) {
        SCOPED_TRACE(c.item);
        sections->setTaskID(ids.at(c.item));
        QTableView* table = sections->tableViewAssignts();
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(table->isColumnHidden(TIAssignmentTableModel::DeleteResourceColumn), !c.editable);
        EXPECT_EQ(sections->comboBoxAssignts()->isEnabled(), c.editable);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        // May still be null for the group, where nothing has opened a popover; null counts as not
        // shown.
        ResourceSettingsViewController* popover = sections->resourceSettingsViewController();
        EXPECT_EQ(popover != nullptr && popover->isShowPopOver(), c.editable);
        if (popover)
            popover->close();
    }
}

// Candidate lists are built when the list is about to be used and again
// after each addition: what was just linked is never offered twice, and a
// link made elsewhere shows at the next focus.
TEST_F(LinkSectionsFixture, CandidateListsAreNeverStale)
{
    sections->setTaskID(ids.at("D"));
    CBComboBox* combo = sections->comboBoxPrerequisites();
    // Choosing an item does not fill the list; it stays empty until the focus arrives.
    EXPECT_TRUE(sections->candidates(combo).empty());
    combo->setFocus();
    QApplication::processEvents();
    // C is a predecessor already (finish-to-start); A reaches D through C
    // but a direct link closes no loop. G holds E; both may lead to D.
    const std::vector<qint64> offered = sections->candidates(combo);
    EXPECT_EQ(candidateIndex(combo, ids.at("C")), -1);
    EXPECT_EQ(candidateIndex(combo, ids.at("D")), -1);
    ASSERT_GE(candidateIndex(combo, ids.at("B")), 0);
    EXPECT_EQ(combo->count(), static_cast<int>(offered.size()));
    sections->chooseCandidate(combo, candidateIndex(combo, ids.at("B")));
    EXPECT_EQ(candidateIndex(combo, ids.at("B")), -1);
    EXPECT_EQ(combo->count(), static_cast<int>(offered.size()) - 1);
    EXPECT_EQ(sections->tableViewPrerequisites()->model()->rowCount(), 2);

    // Made elsewhere: E → D. Focus rebuilds the list without it.
    ASSERT_GE(candidateIndex(combo, ids.at("E")), 0);
    const qint64 made = Relation::createDefaultFrom(ids.at("E"), ids.at("D"), document.get())->uniqueID();
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, made, document.get());
    // The focus is moved to the table first, because setting it on a list that already has it
    // sends no focus event and the candidates would not be built again.
    combo->clearFocus();
    sections->tableViewPrerequisites()->setFocus();
    combo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(candidateIndex(combo, ids.at("E")), -1);
    EXPECT_EQ(sections->tableViewPrerequisites()->model()->rowCount(), 3);
}

// Typing in a list completes to the first candidate's title that begins
// so, ignoring case; Enter adds the candidate so named, one step, and
// adds nothing for a text that names none.
TEST_F(LinkSectionsFixture, TypingCompletesAndEnterAddsTheNamedCandidate)
{
    // The list is given as a pointer to its getter, so the loop can fetch it after the item is
    // set; added looks in the plan itself for the new link or assignment.
    struct Case {
        const char* name;
        const char* item;
        CBComboBox* (TaskInspectorLinkSections::*combo)() const;
        const char* typed;
        QString completed;
        std::function<bool()> added;
    };
    const qint64 res10 = people.at("Res 10");
    const Case cases[] = {
        {"predecessor", "C", &TaskInspectorLinkSections::comboBoxPrerequisites, "b", QStringLiteral("B"),
         [&] { return TaskInspectorLinkEdits::linkRows(*project(), ids.at("C"), true).size() == 2; }},
        {"resource by its digits' title", "A", &TaskInspectorLinkSections::comboBoxAssignts, "res", QStringLiteral("res 10"),
         [&] { return TaskInspectorLinkEdits::amount(*project(), ids.at("A"), res10).has_value(); }},
        {"nothing named so", "A", &TaskInspectorLinkSections::comboBoxDependends, "zz", QStringLiteral("zz"),
         [&] { return TaskInspectorLinkEdits::linkRows(*project(), ids.at("A"), false).size() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sections->setTaskID(ids.at(c.item));
        CBComboBox* combo = (sections->*c.combo)();
        combo->setFocus();
        QApplication::processEvents();
        const std::size_t count = steps();
        QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(c.typed));
        // Compared without regard to case, since the completed text may keep the letters as they
        // were typed, as in "res 10" for Res 10.
        EXPECT_EQ(combo->lineEdit()->text().toLower(), c.completed.toLower());
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        // A completion that differs from the typed text means a candidate was found. This
        // comparison must respect case, because "b" and "B" differ in nothing else; "zz" stays
        // "zz" and so names no candidate.
        const bool named = c.completed != QLatin1String(c.typed);
        EXPECT_EQ(c.added(), named);
        EXPECT_EQ(steps(), count + (named ? 1 : 0));
        if (named)
            EXPECT_TRUE(combo->lineEdit()->text().isEmpty());
        // Removes a text that was not taken, such as "zz", so it does not stay behind in the
        // list's field.
        combo->lineEdit()->clear();
    }
}

// Up and Down in a lag field step the typed lag; the run is stored once,
// as one undo step, when the field ends editing.
TEST_F(LinkSectionsFixture, ArrowKeysStepTheLagAndTheRunIsOneStep)
{
    sections->setTaskID(ids.at("C"));
    QTableView* table = sections->tableViewPrerequisites();
    const QModelIndex lag = table->model()->index(0, TILinkTableModel::DurationColumn);
    // Becoming current opens the field, as a click on the cell does.
    table->setCurrentIndex(lag);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(lag));
    ASSERT_NE(editor, nullptr);
    // Three steps up and one down leave two steps up from no lag, which is the value checked
    // below. The undo count stays 0 until Return ends the editing.
    for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(editor, Qt::Key(key));
    EXPECT_EQ(steps(), 0u);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(steps(), 1u);
    // The size of a step comes from the project's settings, so the test works with the settings'
    // value instead of a fixed number; a step of 0 would make the comparison below meaningless.
    const double step = InspectorFields::lagStep(document->projectSettings());
    ASSERT_GT(step, 0.0);
    EXPECT_EQ(project()->relation(linkAC)->connectionTimeBuffer(), 2 * step);
    EXPECT_TRUE(shown(table, 0, TILinkTableModel::DurationColumn).startsWith(QLatin1Char('+')));
}

// Edits made in the cells themselves: the title field renames the other
// item (one step) and takes no control character; the type menu changes
// the type on a choice; the button beside a lag asks for the duration
// popover of that link.
TEST_F(LinkSectionsFixture, TheCellsEditInPlaceAndTheLagButtonAsksForThePopover)
{
    sections->setTaskID(ids.at("C"));
    QTableView* table = sections->tableViewPrerequisites();
    const QModelIndex title = table->model()->index(0, TILinkTableModel::TaskTitleColumn);
    table->setCurrentIndex(title);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(title));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->validator(), nullptr);
    // The texts are copied into a plain QString because validate takes its argument by non-const
    // reference.
    for (QString refused : {QStringLiteral("Sur\u0001vey"), QString(201, QLatin1Char('x'))}) {
        int at = 0;
        EXPECT_EQ(editor->validator()->validate(refused, at), QValidator::Invalid);
    }
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Survey"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(item("A")->title(), QStringLiteral("Survey"));
    EXPECT_EQ(steps(), 1u);

    const QModelIndex type = table->model()->index(0, TILinkTableModel::ConnectColumn);
    table->setCurrentIndex(type);
    auto* menu = qobject_cast<QComboBox*>(table->indexWidget(type));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentIndex(), 0);
    menu->setCurrentIndex(3);
    // QComboBox sends activated for a user's choice and not for setCurrentIndex, so the signal is
    // sent by hand to stand for picking the entry.
    emit menu->activated(3);
    QApplication::processEvents();
    EXPECT_EQ(project()->relation(linkAC)->typeOfRelation(), ConnectType::SS);
    EXPECT_EQ(steps(), 2u);

    // Watches the request the sections send. It must come once and carry the link's id, and asking
    // alone records no step.
    QSignalSpy asked(sections, &TaskInspectorLinkSections::lagPopoverRequested);
    clickCell(table, 0, TILinkTableModel::DurationColumn, &TIDurationCellView::buttonRect);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().at(0).toLongLong(), linkAC);
    EXPECT_EQ(steps(), 2u);

    // The popover sets the lag, one step per count; after an undo (a new
    // plan) its next count reaches the live link.
    DurationEffortSettingsViewController* popover = sections->lagPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isShowPopOver());
    // The same settings entry that a count of one day is measured with, so two days are expected
    // as twice this value.
    const double day = document->projectSettings()->effortUnitConversions().value(3);
    ASSERT_GT(day, 0.0);
    popover->takeCount(SpanBreakdown::Days, 2);
    EXPECT_EQ(project()->relation(linkAC)->connectionTimeBuffer(), 2 * day);
    EXPECT_EQ(steps(), 3u);
    // Takes back the lag alone, so it returns to 0; the rename and the type change before it were
    // steps of their own.
    manager->undo();
    EXPECT_EQ(project()->relation(linkAC)->connectionTimeBuffer(), 0.0);
    popover->takeCount(SpanBreakdown::Days, -1);
    // The popover was not reopened after the undo, so it has to find the link by id in the current
    // plan. A count of -1 day makes a lead, shown with a minus sign.
    EXPECT_EQ(project()->relation(linkAC)->connectionTimeBuffer(), -day);
    EXPECT_TRUE(shown(table, 0, TILinkTableModel::DurationColumn).startsWith(QLatin1Char('-')));
    popover->close();
}

// No item, or one that undo took away: empty tables with their texts, one
// row high, and the lists disabled.
TEST_F(LinkSectionsFixture, WithoutAnItemTheTablesShowTheirEmptyTexts)
{
    // Stands for no item at all.
    sections->setTaskID(-1);
    for (TableViewExtended* table :
         {sections->tableViewPrerequisites(), sections->tableViewDependends(), sections->tableViewAssignts()}) {
        EXPECT_EQ(table->model()->rowCount(), 0);
        EXPECT_EQ(table->height(), table->verticalHeader()->defaultSectionSize());
        ASSERT_NE(sections->emptyLabel(table), nullptr);
        // isVisible is true only when the parents are shown too, which the host is since SetUp.
        EXPECT_TRUE(sections->emptyLabel(table)->isVisible());
    }
    EXPECT_EQ(sections->emptyLabel(sections->tableViewPrerequisites())->text(), QStringLiteral("No Predecessors"));
    EXPECT_EQ(sections->emptyLabel(sections->tableViewDependends())->text(), QStringLiteral("No Successors"));
    EXPECT_EQ(sections->emptyLabel(sections->tableViewAssignts())->text(), QStringLiteral("No Resource"));
    for (CBComboBox* combo :
         {sections->comboBoxPrerequisites(), sections->comboBoxDependends(), sections->comboBoxAssignts()})
        EXPECT_FALSE(combo->isEnabled());

    // Adding the first predecessor takes the text away and grows to one row.
    sections->setTaskID(ids.at("B"));
    QTableView* table = sections->tableViewPrerequisites();
    // An item without predecessors shows the same text as no item; the difference is that its
    // lists can be used.
    EXPECT_TRUE(sections->emptyLabel(table)->isVisible());
    const qint64 made = Relation::createDefaultFrom(ids.at("A"), ids.at("B"), document.get())->uniqueID();
    // A burst of announcements (a re-date announces every item it moves)
    // is read once, after the event that made it.
    for (int i = 0; i < 3; ++i)
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, made, document.get());
    // The posts have only marked that a reload is due, so the table still has no row. Processing
    // events runs the reload and clears the mark.
    EXPECT_TRUE(sections->reloadScheduled());
    EXPECT_EQ(table->model()->rowCount(), 0);
    QApplication::processEvents();
    EXPECT_FALSE(sections->reloadScheduled());
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_FALSE(sections->emptyLabel(table)->isVisible());
}

// Screenshots of the sections and the popover, light and dark, for a look.
// Each appearance gets sections made under it, drawn on the pane's colour.
TEST_F(LinkSectionsFixture, Screenshots)
{
    static_cast<Task*>(item("C"))->addResourceWithID(people.at("Anna"));
    static_cast<Task*>(item("C"))->addResourceWithID(people.at("Res 10"));
    // A negative lag, so the pictures include a lead.
    project()->relation(linkAC)->connectionTimeBuffer(-28800);
    host->hide();
    for (const auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        const QString name = appearance == NamedColors::Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Set before the widgets are made, so that they pick up this appearance as they are built.
        NamedColors::setCurrentAppearance(appearance);
        QWidget pane;
        pane.resize(300, 420);
        // Belongs to the pane and goes with it at the end of the round, so the second appearance
        // starts with new widgets. These sections are not registered for announcements, so there
        // is nothing to unregister.
        auto* shown = new TaskInspectorLinkSections(document.get(), &pane);
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shown->expandedViewPrerequisites());
        layout->addWidget(shown->expandedViewDependends());
        layout->addWidget(shown->expandedViewAssignts());
        layout->addStretch();
        shown->setTaskID(ids.at("C"));
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        QImage image(pane.size(), QImage::Format_ARGB32);
        // The pane is drawn with DrawChildren alone, which leaves out its own background, and a
        // new QImage holds undefined pixels; the fill supplies the colour behind the sections.
        image.fill(ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
        pane.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The test checks that the pictures can be written, not what they show; that is left to
        // the eye.
        EXPECT_TRUE(image.save(QStringLiteral("/tmp/is31-links-sections-%1.png").arg(name)));
        shown->openAssignmentPopover(0);
        ResourceSettingsViewController* popover = shown->resourceSettingsViewController();
        ASSERT_NE(popover, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(popover->grab().save(QStringLiteral("/tmp/is31-links-popover-%1.png").arg(name)));
        popover->close();
    }
    // The appearance is shared by the whole program, so it is put back for the tests that run
    // afterwards.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}
