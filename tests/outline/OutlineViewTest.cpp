/*
 * Drives the outline view with synthetic key and mouse events and checks what reaches the plan,
 * the undo history and the view itself. The view sits on the model of the base fixture, so an edit
 * goes from a cell's line edit through the model into the project, and the tests read it back from
 * there. Snapshots from plan() are compared before an edit, after it and after an undo, while the
 * undo step count shows how many steps it was recorded as. Folding is checked from both sides,
 * through the view and through the rows.
 */
#include "OutlineFixture.h"

#include "OutlineViewHideableOutline.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Editing driven through the view with key and mouse events.
class OutlineViewTest : public OutlineTest {
protected:
    std::unique_ptr<OutlineViewHideableOutline> view;

    void SetUp() override
    {
        // The base fixture must be set up first, because the view is built on its model.
        OutlineTest::SetUp();
        view = std::make_unique<OutlineViewHideableOutline>(model.get());
        view->showAllColumns();
        view->resize(1400, 400);
        view->show();
        view->activateWindow();
        // Key and mouse events need a window that is on screen; a failure here keeps the test body
        // from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes before the base fixture is torn down, since it was built on the model held
        // there.
        view.reset();
        OutlineTest::TearDown();
    }

    // Opens the cell's editor with F2 and answers it.
    QLineEdit* openEditor(qint64 id, int column)
    {
        const QModelIndex index = cell(id, column);
        view->setCurrentIndex(index);
        view->scrollTo(index);
        QTest::keyClick(view.get(), Qt::Key_F2);
        // Null when no line edit is open on the cell, so callers assert on the result before
        // typing.
        return qobject_cast<QLineEdit*>(view->indexWidget(index));
    }
    // Replaces the editor's text by typing and ends with `key`.
    void type(QLineEdit* editor, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        editor->selectAll();
        // Typing an empty text sends no keys, so this key is what clears the field in that case.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        // The delegate commits and closes the field from the event loop.
        QApplication::processEvents();
    }
};

TEST_F(OutlineViewTest, TypedEditsAreOneUndoStepEachAndUndoExactly)
{
    struct Case {
        qint64 id;
        int column;
        QString text;
    };
    // Each edit is undone before the next, so every case starts from the same plan. The last one
    // empties its cell.
    const Case cases[] = {
        {2, GantaTableModel::TitleColumn, QStringLiteral("Pour the slab")},
        {2, GantaTableModel::DurationColumn, QStringLiteral("2d 4h")},
        {4, GantaTableModel::EffortColumn, QStringLiteral("3d")},
        {4, GantaTableModel::CompletedColumn, QStringLiteral("50")},
        {3, GantaTableModel::TaskCostColumn, QStringLiteral("250.5")},
        {5, GantaTableModel::PrerequisiteColumn, QStringLiteral("1; 4SS +3d")},
        {1, GantaTableModel::DependentsColumn, QStringLiteral("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in column " + std::to_string(c.column));
        const ProjectArchiveData before = plan();
        const int steps = undo->steps();
        QLineEdit* editor = openEditor(c.id, c.column);
        ASSERT_NE(editor, nullptr);
        type(editor, c.text);
        EXPECT_EQ(view->indexWidget(cell(c.id, c.column)), nullptr);
        EXPECT_EQ(undo->steps(), steps + 1);
        EXPECT_FALSE(undo->holdsBuffer());
        // Without this check an edit that changed nothing would also pass the comparison after the
        // undo.
        EXPECT_NE(plan(), before);
        undo->undo();
        EXPECT_EQ(plan(), before);
    }
    // The first case retitled item 2 to "Pour the slab"; its old title is back in the cell.
    EXPECT_EQ(text(2, GantaTableModel::TitleColumn), QStringLiteral("b"));
}

TEST_F(OutlineViewTest, AnUnreadableValueKeepsTheFieldOpenAndTheModelUntouched)
{
    const ProjectArchiveData before = plan();
    struct Case {
        int column;
        QString text;
    };
    const Case cases[] = {
        {GantaTableModel::DurationColumn, QStringLiteral("two days")},
        {GantaTableModel::EffortColumn, QStringLiteral("3x")},
        {GantaTableModel::PrerequisiteColumn, QStringLiteral("1SS +later")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QLineEdit* editor = openEditor(2, c.column);
        ASSERT_NE(editor, nullptr);
        type(editor, c.text);
        // Return did not close the field: the reader's error is shown.
        EXPECT_EQ(view->indexWidget(cell(2, c.column)), editor);
        EXPECT_FALSE(view->lastMessage().isEmpty());
        EXPECT_EQ(editor->toolTip(), view->lastMessage());
        // Escape gives up the text, so the next case opens a fresh editor on an unchanged plan.
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(view->indexWidget(cell(2, c.column)), nullptr);
        EXPECT_EQ(plan(), before);
        EXPECT_EQ(undo->steps(), 0);
    }
    // A field left by the focus commits: refused, the old value stays.
    QLineEdit* editor = openEditor(2, GantaTableModel::DurationColumn);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("soon"));
    // Making another cell current ends the edit with no key pressed in the editor.
    view->setCurrentIndex(cell(4, GantaTableModel::TitleColumn));
    EXPECT_EQ(plan(), before);
    EXPECT_EQ(model->lastEditError(), view->lastMessage());
    // Two empty strings would pass the comparison above, so the error must also have text.
    EXPECT_FALSE(model->lastEditError().isEmpty());
    EXPECT_EQ(b->duration(), 28800.0);
}

TEST_F(OutlineViewTest, ADoubleClickOpensTheTitleAndTypingLimitsIt)
{
    const QModelIndex title = cell(4, GantaTableModel::TitleColumn);
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the view.
    const QPoint at = view->visualRect(title).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(title));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Of the 210 characters typed the field keeps the first 200, and the same 200 must arrive in
    // the title.
    QTest::keyClicks(editor, QString(210, QLatin1Char('t')));
    EXPECT_EQ(editor->text().size(), 200);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(item(4)->title(), QString(200, QLatin1Char('t')));
    EXPECT_EQ(undo->steps(), 1);
}

TEST_F(OutlineViewTest, CompletionTypingIsFiltered)
{
    QLineEdit* editor = openEditor(4, GantaTableModel::CompletedColumn);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    // The first four keys give "100."; after that 5 would make 100.5 and the later 1 would make
    // 100.1, so the text stays as it is.
    QTest::keyClicks(editor, QStringLiteral("100.5,1a"));
    // 101, 100.5, a comma and a letter are refused as typed; the point alone is not.
    EXPECT_EQ(editor->text(), QStringLiteral("100."));
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(OutlineViewTest, CollapseIsSharedWithTheChart)
{
    const QModelIndex build = model->indexForTask(0);
    EXPECT_TRUE(view->isExpanded(build));
    view->collapse(build);
    EXPECT_TRUE(group->collapsedInUI());
    EXPECT_TRUE(rows->row(rows->rowForTask(1))->hidden);
    // The opposite direction: the fold is toggled through the rows, and the view has to open the
    // group by itself.
    rows->groupCollapsingButtonClicked(rows->rowForTask(0));
    EXPECT_FALSE(group->collapsedInUI());
    EXPECT_TRUE(view->isExpanded(build));
}

// A fold in the outline is one undo step of its own, as the chart's button
// is: undoing it opens the group again, and the edit after it is not undone
// with it.
TEST_F(OutlineViewTest, AFoldInTheOutlineIsOneUndoStep)
{
    const QModelIndex build = model->indexForTask(0);
    const ProjectArchiveData open = plan();
    const int steps = undo->steps();
    view->collapse(build);
    ASSERT_TRUE(group->collapsedInUI());
    EXPECT_EQ(undo->steps(), steps + 1);
    EXPECT_FALSE(undo->holdsBuffer());
    // Taken between the two edits, so the first undo can be shown to remove the title alone and
    // leave the fold.
    const ProjectArchiveData folded = plan();

    QLineEdit* editor = openEditor(4, GantaTableModel::TitleColumn);
    ASSERT_NE(editor, nullptr);
    type(editor, QStringLiteral("Pour the slab"));
    EXPECT_EQ(undo->steps(), steps + 2);

    // The group is looked up by id after each undo instead of through the earlier pointer, so the
    // checks read the item the project holds then.
    const qint64 buildID = group->uniqueID();
    undo->undo();
    EXPECT_EQ(plan(), folded);
    EXPECT_TRUE(TaskProtocolMTG::asGroup(item(buildID))->collapsedInUI());
    undo->undo();
    EXPECT_EQ(plan(), open);
    EXPECT_FALSE(TaskProtocolMTG::asGroup(item(buildID))->collapsedInUI());
}

// The key that opens a whole branch ("*") opens every closed group in it
// as one undo step.
TEST_F(OutlineViewTest, OpeningAWholeBranchWithTheKeyIsOneUndoStep)
{
    Group* inner = addGroup(QStringLiteral("Inner"), group->uniqueID());
    Task* x = addTask(QStringLiteral("x"), inner->uniqueID());
    qint64 position = 0;
    // Positions follow this list, which puts the inner group and its task after m and before c.
    for (TaskProtocolMTG* item : std::initializer_list<TaskProtocolMTG*>{group, a, b, m, inner, x, c, d})
        item->setCurentPosition(position++);
    project->formWBSStrings();
    project->reloadTasks();
    rows->reBuildAllRows();
    QApplication::processEvents();
    // The new group must have a row before anything can be folded.
    ASSERT_GE(rows->rowForTask(inner->uniqueID()), 0);
    rows->collapseAll(true);
    QApplication::processEvents();
    ASSERT_TRUE(group->collapsedInUI());
    ASSERT_TRUE(inner->collapsedInUI());
    // Snapshot and step count are taken after the collapse, so whatever that recorded is left out
    // of the comparison.
    const ProjectArchiveData closed = plan();
    const int steps = undo->steps();

    view->setCurrentIndex(model->indexForTask(group->uniqueID()));
    // The tree view expands everything below the current item on this key, hence the group is made
    // current first.
    QTest::keyClick(view.get(), Qt::Key_Asterisk);
    EXPECT_FALSE(group->collapsedInUI());
    EXPECT_FALSE(inner->collapsedInUI());
    EXPECT_TRUE(view->isExpanded(model->indexForTask(inner->uniqueID())));
    EXPECT_FALSE(rows->row(rows->rowForTask(x->uniqueID()))->hidden);
    // Two groups were opened, yet the count rises by one.
    EXPECT_EQ(undo->steps(), steps + 1);
    EXPECT_FALSE(undo->holdsBuffer());

    undo->undo();
    EXPECT_EQ(plan(), closed);
}

// A first start shows the title, the id, the outline number and the notes.
TEST_F(OutlineViewTest, FirstStartColumns)
{
    // SetUp showed every column, so this call has to hide the others.
    view->showDefaultColumns();
    std::vector<int> shown;
    for (int column = 0; column < GantaTableModel::ColumnCount; ++column) {
        if (!view->isColumnHidden(column))
            shown.push_back(column);
    }
    // Columns were gathered by rising column number, so the expected list is in that order,
    // whatever their places on screen.
    EXPECT_EQ(shown, (std::vector<int>{GantaTableModel::TitleColumn, GantaTableModel::UniqueIDColumn,
                                       GantaTableModel::WBSNumberColumn, GantaTableModel::NotesColumn}));
}
