#include "ModelFixture.h"

namespace {

TEST_F(ModelTest, NewTasksTakeIdsPositionsAndDefaults)
{
    for (int i = 0; i < 7; ++i)
        addTask();
    const qint64 before = project->taskCurID();
    const struct {
        qint64 position;
        qint64 expected;
    } positions[] = {{-5, 7}, {12, 7}, {3, 3}};
    for (const auto& c : positions) {
        auto task = Task::initWithDefaultsAndTitle(QStringLiteral("T"), c.position, -1, &document);
        EXPECT_EQ(task->curentPosition(), c.expected);
    }
    EXPECT_EQ(project->taskCurID(), before + 3);

    auto blank = Task::initWithDocument(&document);
    EXPECT_EQ(blank->uniqueID(), -1);
    EXPECT_EQ(project->taskCurID(), before + 3);

    Task* task = addTask(QStringLiteral("Design"));
    EXPECT_EQ(task->duration(), 28800);
    EXPECT_EQ(task->effort(), 28800);
    EXPECT_EQ(task->priority(), 500);
    EXPECT_TRUE(task->notes().isEmpty());
    EXPECT_EQ(task->father(), -1);
    EXPECT_EQ(task->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(task->startDate(), mon(8));
    EXPECT_EQ(task->endDate(), mon(17));
    EXPECT_EQ(task->color(), AppColors::shared().defaultTaskColor());
}

TEST_F(ModelTest, RestoredTasksKeepTheirStoredValues)
{
    Staff* anna = addPerson();
    TaskArchiveData stored;
    stored.uniqueID = Q_INT64_C(5000000000); // beyond 32 bits
    stored.curentPosition = Q_INT64_C(4000000000);
    stored.father = -1;
    stored.title = QStringLiteral("Stored");
    stored.startDate = mon(8);
    stored.endDate = mon(17);
    stored.duration = stored.effort = 28800;
    stored.effortDone = 28800 * 0.427;
    stored.comlited = 42.7;
    // The second amount has no key.
    stored.resourcesKeys = {anna->uniqueID()};
    stored.resourcesValues = {100, 50};
    auto task = Task::initWithFactoryObject(stored, &document);
    EXPECT_EQ(task->uniqueID(), Q_INT64_C(5000000000));
    EXPECT_EQ(task->curentPosition(), Q_INT64_C(4000000000));
    EXPECT_FLOAT_EQ(task->complited(), 42.7f);
    EXPECT_EQ(task->assignments().size(), 1u);
    EXPECT_EQ(task->orderResources(), std::vector<qint64>{anna->uniqueID()});
    EXPECT_EQ(task->effortLineID(), QStringLiteral("|%1.100.0|").arg(anna->uniqueID()));
}

TEST_F(ModelTest, ChangingTheKindKeepsTheId)
{
    Task* task = addTask();
    EXPECT_EQ(Task::toTaskFrom(task, &document), nullptr);

    Group* full = addGroup();
    addTask(QStringLiteral("Child"), full->uniqueID());
    EXPECT_EQ(Task::toTaskFrom(full, &document), nullptr);

    Group* empty = addGroup();
    empty->setDates(tue(8), tue(17));
    auto fromGroup = Task::toTaskFrom(empty, &document);
    ASSERT_NE(fromGroup, nullptr);
    EXPECT_EQ(fromGroup->uniqueID(), empty->uniqueID());
    EXPECT_EQ(fromGroup->effort(), 28800);
    EXPECT_EQ(fromGroup->startDate(), tue(8));
    EXPECT_EQ(fromGroup->endDate(), tue(17));

    MileStone* milestone = addMileStone();
    milestone->setStartDate(wed(13));
    Materials* cement = addMaterial();
    milestone->assignments()[cement->uniqueID()] = 3;
    auto fromMilestone = Task::toTaskFrom(milestone, &document);
    ASSERT_NE(fromMilestone, nullptr);
    EXPECT_EQ(fromMilestone->uniqueID(), milestone->uniqueID());
    EXPECT_EQ(fromMilestone->startDate(), wed(13));
    EXPECT_EQ(fromMilestone->endDate(), at(2024, 3, 7, 12));
    EXPECT_EQ(fromMilestone->assignments().at(cement->uniqueID()), 3);
}

TEST_F(ModelTest, ADuplicateHasTheAssignmentsButNoLinksOrParent)
{
    Group* group = addGroup();
    Task* source = addTask(QStringLiteral("Source"), group->uniqueID());
    Task* other = addTask();
    link(source, other);
    link(other, source, Relation::SS);
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    source->addResourceWithID(anna->uniqueID());
    source->setAssigment(50, anna->uniqueID());
    source->addResourceWithID(cement->uniqueID());
    source->setAssigment(4, cement->uniqueID());

    auto duplicate = source->copy();
    EXPECT_NE(duplicate->uniqueID(), source->uniqueID());
    EXPECT_TRUE(duplicate->relations().empty());
    EXPECT_EQ(duplicate->father(), -1);
    EXPECT_EQ(duplicate->assignments(), source->assignments());
    EXPECT_TRUE(anna->tasks().count(duplicate->uniqueID()));
}

TEST_F(ModelTest, DeletingATaskUntiesItEverywhere)
{
    Group* group = addGroup();
    Task* doomed = addTask(QStringLiteral("Doomed"), group->uniqueID());
    Task* a = addTask();
    Task* b = addTask();
    Task* c = addTask();
    link(a, doomed);
    link(doomed, b);
    link(c, doomed, Relation::SS);
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    doomed->addResourceWithID(anna->uniqueID());
    doomed->addResourceWithID(cement->uniqueID());
    const qint64 id = doomed->uniqueID();

    project->removeTask(id);
    EXPECT_EQ(project->taskFromIDInt(id), nullptr);
    for (Task* t : {a, b, c})
        EXPECT_TRUE(t->relations().empty());
    for (qint64 linkID = 0; linkID < project->relationCurID(); ++linkID)
        EXPECT_EQ(project->relation(linkID), nullptr);
    EXPECT_FALSE(group->allChildrens().count(id));
    // The resources forget the deleted task, so no stale id is saved.
    EXPECT_FALSE(anna->tasks().count(id));
    EXPECT_FALSE(cement->tasks().count(id));
}

TEST_F(ModelTest, ParentLookupAndLinkQueries)
{
    Task* task = addTask();
    EXPECT_TRUE(task->fatherObject(12345)->isProject());
    EXPECT_TRUE(task->fatherObject()->isProject());
    Task* other = addTask();
    link(other, task, Relation::FS);
    link(task, other, Relation::FF);
    EXPECT_TRUE(task->hasToMeRelations());
    EXPECT_EQ(task->fromToStartRelations().size(), 1u);
    EXPECT_EQ(task->fromToEndRelations().size(), 1u);
}

} // namespace
