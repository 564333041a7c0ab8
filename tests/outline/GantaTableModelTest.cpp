/*
 * Checks the table model that presents a plan as a tree: what its cells read, which signals a
 * change brings, and how typed text becomes an edit. The tests read cells through text() and write
 * them through setData(). Around an edit they compare the undo step count and often a plan()
 * snapshot: an accepted edit adds one step, a refused or unchanged one adds none. The expected ids
 * and outline numbers rest on the fixture's plan, where the group is 0 and holds 1 to 3, with 4
 * and 5 after it. After adding items, the tests call rows->reBuildAllRows() before they read the
 * model.
 */
#include "OutlineFixture.h"

#include "RVRelationFormatter.h"
#include "TaskHelper.h"

#include <QCoreApplication>
#include <QSignalSpy>

TEST_F(OutlineTest, TheTreeFollowsTheChartRows)
{
    // The top level is the group, c and d, so d is numbered 3, while b as the second child of the
    // group is 1.2.
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex build = model->indexForTask(group->uniqueID());
    EXPECT_EQ(build.row(), 0);
    EXPECT_EQ(model->rowCount(build), 3);
    EXPECT_EQ(model->index(2, 0, build).data(GantaTableModel::TaskIdRole).toLongLong(), m->uniqueID());
    EXPECT_EQ(model->parent(model->indexForTask(b->uniqueID())), build);
    EXPECT_EQ(text(b->uniqueID(), GantaTableModel::WBSNumberColumn), QStringLiteral("1.2"));
    EXPECT_EQ(text(d->uniqueID(), GantaTableModel::WBSNumberColumn), QStringLiteral("3"));
    EXPECT_EQ(text(b->uniqueID(), GantaTableModel::TitleColumn), QStringLiteral("b"));
    EXPECT_EQ(text(b->uniqueID(), GantaTableModel::PrerequisiteColumn), QStringLiteral("1"));
    EXPECT_EQ(text(a->uniqueID(), GantaTableModel::DependentsColumn), QStringLiteral("2"));
    // The comparison covers the whole text with its lag. The prefix check below pins the id and
    // the link type, where a mistake shared by both sides would otherwise stay hidden.
    EXPECT_EQ(text(d->uniqueID(), GantaTableModel::PrerequisiteColumn),
              TaskHelper::prerequisitesStringWithTask(*d));
    EXPECT_TRUE(text(d->uniqueID(), GantaTableModel::PrerequisiteColumn).startsWith(QStringLiteral("4SS +")));
    EXPECT_EQ(text(b->uniqueID(), GantaTableModel::DurationColumn), b->durationStringValue());
    // Groups' own quantities are shown, not typed; their titles are typed.
    EXPECT_FALSE(model->flags(cell(group->uniqueID(), GantaTableModel::DurationColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(cell(group->uniqueID(), GantaTableModel::TitleColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(cell(m->uniqueID(), GantaTableModel::DurationColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(cell(m->uniqueID(), GantaTableModel::CompletedColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(cell(a->uniqueID(), GantaTableModel::StartColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(cell(a->uniqueID(), GantaTableModel::EndColumn)) & Qt::ItemIsEditable);
}

TEST_F(OutlineTest, OneItemChangedRepaintsItsRowOnly)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    c->title(QStringLiteral("Renamed"));
    // The views hear of it once the event loop runs.
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    // Both corners of the one changed range must belong to c. Without a reset, a view keeps its
    // open groups and its selection.
    const auto topLeft = changed.at(0).at(0).value<QModelIndex>();
    const auto bottomRight = changed.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(topLeft.data(GantaTableModel::TaskIdRole).toLongLong(), c->uniqueID());
    EXPECT_EQ(bottomRight.data(GantaTableModel::TaskIdRole).toLongLong(), c->uniqueID());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(text(c->uniqueID(), GantaTableModel::TitleColumn), QStringLiteral("Renamed"));
}

TEST_F(OutlineTest, ANewItemRebuildsTheTree)
{
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    const qint64 added = project->addNewTask(TaskType::Task, c->uniqueID());
    // The count is read without running the event loop, so the rebuild has to reset the model
    // directly, and a single time.
    rows->reBuildAllRows();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(model->indexForTask(added).isValid());
    EXPECT_EQ(model->rowCount(), 4);
}

TEST_F(OutlineTest, LinkTextReading)
{
    const ProjectSettings* settings = document.projectSettings();
    // The cases read FF as 1, SF as 2 and SS as 3, in capitals or not; an unknown type such as XY
    // falls back to 0. The lag is in seconds of working time with 8 hours to the day, so -2d is -2
    // * 8 * 3600 = -57600.
    struct Case {
        const char* entry;
        std::optional<qint64> number;
        quint64 type;
        double lag;
    };
    // A lag needs its sign: "5SS 2d" reads as no lag at all. Spaces may stand before the number
    // and around the sign. An entry that does not begin with a number yields none, and that is not
    // reported as an error.
    const Case cases[] = {
        {"5ss", 5, 3, 0.0},          {"5 FF", 5, 1, 0.0},         {"5XY", 5, 0, 0.0},
        {"5SS 2d", 5, 3, 0.0},       {"5SS - 2d", 5, 3, -57600.0}, {"5SS-2d", 5, 3, -57600.0},
        {" 7sf +4h", 7, 2, 14400.0}, {"x5", std::nullopt, 0, 0.0}, {"", std::nullopt, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QString error;
        const RVRelationSpan span = RVRelationFormatter::relationFromString(QString::fromLatin1(c.entry), settings, &error);
        EXPECT_EQ(span.number, c.number);
        EXPECT_EQ(span.type, c.type);
        EXPECT_EQ(span.timeBuffer, c.lag);
        EXPECT_TRUE(error.isEmpty());
    }
    // The list comes back ordered by id with the second 3 dropped. Spans without a number are
    // skipped below, so the empty entry between the semicolons may be left out or returned blank.
    const std::vector<RVRelationSpan> read =
        RVRelationFormatter::relationsFromString(QStringLiteral("7; 3;;5; 3"), settings);
    std::vector<qint64> numbers;
    for (const RVRelationSpan& span : read) {
        if (span.number)
            numbers.push_back(*span.number);
    }
    EXPECT_EQ(numbers, (std::vector<qint64>{3, 5, 7}));
    QString error;
    // The unit of the second lag is unknown; the readable 3 in front of it does not keep the error
    // from being reported.
    RVRelationFormatter::relationsFromString(QStringLiteral("3; 5SS +2zz"), settings, &error);
    EXPECT_FALSE(error.isEmpty());
}

// The link text edits of a predecessor cell, each one undo step, undone to
// the plan as it was.
TEST_F(OutlineTest, LinkTextEditsAreOneUndoStepEach)
{
    // e gets 3 (m) FS and 5 (d) SS +2d as predecessors.
    Task* e = addTask(QStringLiteral("e"));
    // The fixture's items hold ids 0 to 5, so e becomes 6. The last case below relies on this when
    // it names e's own id.
    e->setCurentPosition(6);
    project->formWBSStrings();
    rows->reBuildAllRows();
    const qint64 eid = e->uniqueID();
    const QModelIndex predecessors = cell(eid, GantaTableModel::PrerequisiteColumn);
    ASSERT_TRUE(model->setData(predecessors, QStringLiteral("3; 5SS +2d")));
    EXPECT_EQ(undo->steps(), 1);
    EXPECT_FALSE(undo->holdsBuffer());
    const QString twoDays = text(eid, GantaTableModel::PrerequisiteColumn);
    EXPECT_TRUE(twoDays.startsWith(QStringLiteral("3; 5SS +"))) << twoDays.toStdString();

    // changeRelations is the number of ChangeRelation posts the edit makes. Removing a link makes
    // none, as the second case shows; a new lag or type makes one.
    struct Case {
        QString edit;
        QString expected; // prefix of the text afterwards
        int changeRelations;
    };
    const Case cases[] = {
        // A changed lag: one ChangeRelation for that link, the FS link kept.
        {QStringLiteral("3; 5SS +3d"), QStringLiteral("3; 5SS +"), 1},
        // An entry deleted: the link from 3 goes.
        {QStringLiteral("5SS +2d"), QStringLiteral("5SS +"), 0},
        // A type changed: the SS link goes and an FF link comes.
        {QStringLiteral("3; 5FF"), QStringLiteral("3; 5FF"), 1},
        // The item's own id and an id no item has are ignored; the order is by id.
        {QStringLiteral("5; 99; 6; 3"), QStringLiteral("3; 5"), 1},
    };
    // Every pass starts from the same links, because the undo at its end restores them. The
    // snapshot is taken ahead of the edit so that the whole plan is compared, not just this cell,
    // and a new counter starts each pass at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.toStdString());
        const ProjectArchiveData before = plan();
        const int stepsBefore = undo->steps();
        PostCounter posts({Notifications::ChangeRelation, QStringLiteral("TTConnectBuffer")});
        ASSERT_TRUE(model->setData(cell(eid, GantaTableModel::PrerequisiteColumn), c.edit));
        EXPECT_EQ(undo->steps(), stepsBefore + 1);
        EXPECT_TRUE(text(eid, GantaTableModel::PrerequisiteColumn).startsWith(c.expected))
            << text(eid, GantaTableModel::PrerequisiteColumn).toStdString();
        EXPECT_EQ(posts.count(Notifications::ChangeRelation), c.changeRelations);
        undo->undo();
        EXPECT_EQ(plan(), before);
        EXPECT_EQ(text(eid, GantaTableModel::PrerequisiteColumn), twoDays);
    }
    // Leaving the text as it is shown changes nothing and takes no step.
    const int steps = undo->steps();
    // setData() answers true here as well: unchanged text is accepted, not refused.
    ASSERT_TRUE(model->setData(cell(eid, GantaTableModel::PrerequisiteColumn), twoDays));
    EXPECT_EQ(undo->steps(), steps);
}

TEST_F(OutlineTest, ALinkClosingALoopIsRefusedAndTheRestTakesEffect)
{
    // b follows a; a given b as a predecessor would close a loop.
    ASSERT_TRUE(model->setData(cell(a->uniqueID(), GantaTableModel::PrerequisiteColumn), QStringLiteral("2; 4")));
    // The entry 2 is dropped and the link from 4 stored, with setData() still answering true and
    // both entries handled in one undo step.
    EXPECT_EQ(text(a->uniqueID(), GantaTableModel::PrerequisiteColumn), QStringLiteral("4"));
    EXPECT_EQ(undo->steps(), 1);
}

TEST_F(OutlineTest, UnreadableTextKeepsTheModelAndAnswersTheError)
{
    // One snapshot serves all the cases, since a refused edit may change nothing; a change that
    // slipped through would fail the later cases too.
    const ProjectArchiveData before = plan();
    struct Case {
        int column;
        QString text;
    };
    // The texts are bad in different ways: no number, nothing at all, an unknown unit, a good
    // entry followed by an unreadable one, a completion out of range, and a title one character
    // past the 200 allowed.
    const Case cases[] = {
        {GantaTableModel::DurationColumn, QStringLiteral("abc")},
        {GantaTableModel::DurationColumn, QStringLiteral("")},
        {GantaTableModel::EffortColumn, QStringLiteral("2 parsecs")},
        {GantaTableModel::PrerequisiteColumn, QStringLiteral("1; 4SS +soon")},
        {GantaTableModel::CompletedColumn, QStringLiteral("150")},
        {GantaTableModel::TitleColumn, QString(201, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Made anew for each case, so a count of 1 means that this edit was refused, and reported
        // once.
        QSignalSpy refused(model.get(), &GantaTableModel::editRefused);
        EXPECT_FALSE(model->setData(cell(b->uniqueID(), c.column), c.text));
        EXPECT_EQ(refused.count(), 1);
        EXPECT_FALSE(model->lastEditError().isEmpty());
        EXPECT_EQ(plan(), before);
        EXPECT_EQ(undo->steps(), 0);
    }
}

TEST_F(OutlineTest, QuantityEdits)
{
    // One and a half days of 8 hours.
    ASSERT_TRUE(model->setData(cell(b->uniqueID(), GantaTableModel::DurationColumn), QStringLiteral("1.5d")));
    // 1.5 * 8 * 3600 = 43200 seconds.
    EXPECT_EQ(b->duration(), 43200.0);
    EXPECT_EQ(undo->steps(), 1);
    // The text as shown again is no change.
    ASSERT_TRUE(model->setData(cell(b->uniqueID(), GantaTableModel::DurationColumn),
                               text(b->uniqueID(), GantaTableModel::DurationColumn)));
    EXPECT_EQ(undo->steps(), 1);
    // A milestone's completion is all or nothing.
    ASSERT_TRUE(model->setData(cell(m->uniqueID(), GantaTableModel::CompletedColumn), QStringLiteral("5")));
    // The typed 5 is stored as 100 on a milestone, whereas c below keeps its fraction, written
    // with a comma.
    EXPECT_EQ(m->complited(), 100.0f);
    ASSERT_TRUE(model->setData(cell(c->uniqueID(), GantaTableModel::CompletedColumn), QStringLiteral("1,5")));
    EXPECT_EQ(c->complited(), 1.5f);
    ASSERT_TRUE(model->setData(cell(c->uniqueID(), GantaTableModel::TaskCostColumn), QStringLiteral("1234.5")));
    EXPECT_EQ(c->taskCost(), 1234.5);
    // The steps are b's duration, the milestone's completion, c's completion and c's cost;
    // repeating the shown duration added none.
    EXPECT_EQ(undo->steps(), 4);
}
