#include "ModelFixture.h"

#include "ConflictProtocol.h"

#include <algorithm>

namespace {

class MileStoneTest : public ModelTest {
protected:
    static constexpr Color Ochre{0.5f, 0.25f, 0.125f};
    static constexpr Color Teal{0.2f, 0.4f, 0.6f};
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
    static double fri(int hour, int minute = 0) { return at(2024, 3, 8, hour, minute); }

    void makeBackward()
    {
        project->setDirection(Direction::Backward);
        project->setEndDate(fri(17));
    }
    MileStone* addMileStoneIn(Group* group, const QString& title = QStringLiteral("Milestone"))
    {
        MileStone* milestone = addMileStone(title, group->uniqueID());
        milestone->father(group->uniqueID());
        return milestone;
    }
};

TEST_F(MileStoneTest, ANewMilestoneTakesTheNextIdAndARowWithinTheOutline)
{
    for (int i = 0; i < 4; ++i)
        addTask();
    const struct {
        const char* name;
        qint64 position;
        qint64 row;
    } cases[] = {
        {"past the end", 10, 4},
        {"negative", -1, 4},
        {"inside", 2, 2},
        {"right after the last", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = project->taskCurID();
        auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("M"), c.position, -1, &document);
        EXPECT_EQ(milestone->curentPosition(), c.row);
        EXPECT_EQ(milestone->uniqueID(), id);
        EXPECT_EQ(project->taskCurID(), id + 1);
    }
}

TEST_F(MileStoneTest, ANewMilestoneHasTheDefaults)
{
    Group* group = addGroup();
    group->setDates(tue(13), wed(17));
    auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("Review"), -1, group->uniqueID(), &document);
    EXPECT_EQ(milestone->title(), QStringLiteral("Review"));
    EXPECT_TRUE(milestone->notes().isEmpty());
    // The parent only chooses the date; filing comes afterwards.
    EXPECT_EQ(milestone->father(), -1);
    EXPECT_EQ(milestone->startDate(), tue(13));
    EXPECT_EQ(milestone->endDate(), milestone->startDate());
    EXPECT_EQ(milestone->duration(), 0);
    EXPECT_EQ(milestone->effort(), 0);
    EXPECT_EQ(milestone->priority(), 500);
    EXPECT_EQ(milestone->complited(), 0);
    EXPECT_EQ(milestone->taskCost(), 0);
    EXPECT_FALSE(milestone->isStartDateConstant());
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(milestone->color(), AppColors::shared().defaultTaskColor());
    EXPECT_EQ(milestone->borderColor(), AppColors::shared().defaultTaskBorderColor());
    EXPECT_EQ(milestone->compliteColor(), AppColors::shared().defaultTaskCompliteColor());

    const qint64 counter = project->taskCurID();
    auto blank = MileStone::initWithDocument(&document);
    EXPECT_EQ(blank->uniqueID(), -1);
    EXPECT_EQ(blank->curentPosition(), -1);
    EXPECT_EQ(blank->startDate(), mon(8));
    EXPECT_EQ(project->taskCurID(), counter);
}

TEST_F(MileStoneTest, TheDateOfANewMilestone)
{
    Group* group = addGroup();
    const struct {
        const char* name;
        bool backward;
        bool inGroup;
        std::optional<double> groupStart;
        std::optional<double> groupEnd;
        double expected;
    } cases[] = {
        {"forward at the top: the project start on working time", false, false, {}, {}, mon(8)},
        // A given parent's start is taken as it is, working time or not.
        {"forward in a group starting at lunch", false, true, tue(12, 30), wed(17), tue(12, 30)},
        {"backward at the top: the project end", true, false, {}, {}, fri(17)},
        {"backward in a group ending on Saturday: back onto Friday's end", true, true, tue(8),
         at(2024, 3, 9, 10), fri(17)},
        {"backward in a group ending at lunch", true, true, tue(8), wed(12, 30), wed(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->setDirection(c.backward ? Direction::Backward : Direction::Forward);
        project->setEndDate(fri(17));
        group->setDates(c.groupStart, c.groupEnd);
        auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("M"), -1,
                                                             c.inGroup ? group->uniqueID() : -1, &document);
        EXPECT_EQ(milestone->startDate(), c.expected);
        EXPECT_EQ(milestone->defaultStartDate(c.inGroup ? group->uniqueID() : -1), c.expected);
    }
}

TEST_F(MileStoneTest, AnArchivedMilestoneComesBackAsStored)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    TaskArchiveData stored;
    stored.type = 1;
    stored.uniqueID = Q_INT64_C(5000000000);
    stored.curentPosition = 7;
    stored.father = 3;
    stored.title = QStringLiteral("Handover");
    stored.notes = QStringLiteral("Signed by both");
    stored.startDate = wed(13);
    stored.comlited = 37.6;
    stored.taskCost = 120.5;
    stored.resourcesCost = 26;
    stored.priority = 700;
    stored.fixedTaskType = 1;
    stored.constraintType = 2;
    stored.constraintDate = thu(8);
    stored.direction = 1;
    stored.isStartDateConstant = true;
    stored.WBSString = QStringLiteral("1.2");
    stored.conflictes = {4, 9};
    stored.relations = {11, 12};
    // The last amount has no key.
    stored.resourcesKeys = {cement->uniqueID(), anna->uniqueID()};
    stored.resourcesValues = {3, 40, 10};
    stored.color = Ochre;

    auto milestone = MileStone::initWithFactoryObject(stored, &document);
    // The fraction of the completion stays.
    EXPECT_FLOAT_EQ(milestone->complited(), 37.6f);
    EXPECT_EQ(milestone->uniqueID(), Q_INT64_C(5000000000));
    EXPECT_EQ(milestone->curentPosition(), 7);
    EXPECT_EQ(milestone->father(), 3);
    EXPECT_EQ(milestone->title(), QStringLiteral("Handover"));
    EXPECT_EQ(milestone->notes(), QStringLiteral("Signed by both"));
    EXPECT_EQ(milestone->startDate(), wed(13));
    EXPECT_EQ(milestone->endDate(), wed(13));
    EXPECT_EQ(milestone->taskCost(), 120.5);
    EXPECT_EQ(milestone->resourcesCost(), 26);
    EXPECT_EQ(milestone->priority(), 700);
    EXPECT_EQ(milestone->fixedTaskType(), 1u);
    EXPECT_EQ(milestone->constraintType(), 2);
    EXPECT_EQ(milestone->constraintDate(), thu(8));
    EXPECT_EQ(milestone->direction(), Direction::Backward);
    EXPECT_TRUE(milestone->isStartDateConstant());
    EXPECT_EQ(milestone->WBSString(), QStringLiteral("1.2"));
    EXPECT_EQ(milestone->conflictes(), (std::vector<qint64>{4, 9}));
    EXPECT_EQ(milestone->relations(), (std::set<qint64>{11, 12}));
    EXPECT_EQ(milestone->assignments(), (std::map<qint64, double>{{anna->uniqueID(), 40}, {cement->uniqueID(), 3}}));
    EXPECT_EQ(milestone->orderResources(), (std::vector<qint64>{anna->uniqueID(), cement->uniqueID()}));
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("|%1.40.0|").arg(anna->uniqueID()));
    EXPECT_EQ(milestone->color(), Ochre);
    // Colours not stored fall back to those derived from the fill.
    EXPECT_EQ(milestone->borderColor(), AppColors::shared().borderColorFrom(Ochre));
    EXPECT_TRUE(milestone->checkLoopRelations().empty());

    // What it stores reads back the same.
    const TaskArchiveData again = milestone->archiveData();
    EXPECT_EQ(again.type, 1);
    EXPECT_EQ(again.comlited, static_cast<double>(37.6f));
    auto copy = MileStone::initWithFactoryObject(again, &document);
    EXPECT_EQ(copy->archiveData().resourcesKeys, again.resourcesKeys);
    EXPECT_EQ(copy->archiveData().resourcesValues, again.resourcesValues);
    EXPECT_EQ(copy->complited(), milestone->complited());
    EXPECT_EQ(copy->startDate(), milestone->startDate());
    EXPECT_EQ(copy->WBSString(), milestone->WBSString());
    EXPECT_EQ(copy->relations(), milestone->relations());
}

TEST_F(MileStoneTest, ConvertingKeepsTheIdAndTheLinks)
{
    const struct {
        const char* name;
        bool backward;
        double expected;
    } cases[] = {
        {"forward: the task's start", false, tue(8)},
        {"backward: the task's end", true, wed(17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->setDirection(Direction::Forward);
        Group* group = addGroup();
        Task* task = addTask(QStringLiteral("Build"), group->uniqueID());
        Task* before = addTask(QStringLiteral("Before"));
        Task* after = addTask(QStringLiteral("After"));
        task->duration(2 * 28800);
        Relation* in = link(before, task);
        Relation* out = link(task, after);
        ASSERT_EQ(task->startDate(), tue(8));
        ASSERT_EQ(task->endDate(), wed(17));
        task->title(QStringLiteral("Gate"));
        task->setNotes(QStringLiteral("Notes"));
        task->priority(800);
        task->taskCost(75);
        task->complited(40);
        task->isStartDateConstant(true);
        task->formWBSStringFromString(QStringLiteral("1"), 1);
        if (c.backward)
            makeBackward();

        auto milestone = MileStone::toMileStoneFrom(task, &document);
        ASSERT_NE(milestone, nullptr);
        EXPECT_EQ(milestone->uniqueID(), task->uniqueID());
        EXPECT_EQ(milestone->curentPosition(), task->curentPosition());
        EXPECT_EQ(milestone->father(), group->uniqueID());
        EXPECT_EQ(milestone->startDate(), c.expected);
        EXPECT_EQ(milestone->relations(), (std::set<qint64>{in->uniqueID(), out->uniqueID()}));
        EXPECT_EQ(milestone->title(), QStringLiteral("Gate"));
        EXPECT_EQ(milestone->notes(), QStringLiteral("Notes"));
        EXPECT_EQ(milestone->priority(), 800);
        EXPECT_EQ(milestone->taskCost(), 75);
        EXPECT_FLOAT_EQ(milestone->complited(), 40);
        EXPECT_TRUE(milestone->isStartDateConstant());
        EXPECT_EQ(milestone->WBSString(), QStringLiteral("1.1"));
        EXPECT_EQ(milestone->duration(), 0);

        // Stored in the task's place, the links reach the milestone.
        const qint64 id = task->uniqueID();
        project->addTasksObject(std::move(milestone));
        EXPECT_EQ(project->taskFromIDInt(id)->kind(), TaskProtocolMTG::Kind::MileStone);
        EXPECT_EQ(project->taskFromIDInt(in->to())->relations().count(in->uniqueID()), 1u);
        // The dependent ends read the milestone's date through the links.
        if (c.backward)
            EXPECT_EQ(in->calculateFromTaskEndDate(), c.expected);
        else
            EXPECT_EQ(out->calculateToTaskStartDate(), c.expected);
    }
}

TEST_F(MileStoneTest, WhatConvertsAndWhatKeepsItsKind)
{
    Group* full = addGroup(QStringLiteral("Full"));
    addTask(QStringLiteral("Child"), full->uniqueID());
    Group* empty = addGroup(QStringLiteral("Empty"));
    empty->setDates(wed(8), thu(17));
    MileStone* milestone = addMileStone();

    EXPECT_EQ(MileStone::toMileStoneFrom(full, &document), nullptr);
    EXPECT_EQ(MileStone::toMileStoneFrom(milestone, &document), nullptr);
    EXPECT_EQ(MileStone::toMileStoneFrom(nullptr, &document), nullptr);

    auto fromGroup = MileStone::toMileStoneFrom(empty, &document);
    ASSERT_NE(fromGroup, nullptr);
    EXPECT_EQ(fromGroup->uniqueID(), empty->uniqueID());
    EXPECT_EQ(fromGroup->title(), QStringLiteral("Empty"));
    EXPECT_EQ(fromGroup->startDate(), wed(8));
    EXPECT_TRUE(fromGroup->assignments().empty());
    EXPECT_TRUE(fromGroup->orderResources().empty());
    EXPECT_EQ(fromGroup->resourcesCost(), 0);

    makeBackward();
    auto fromGroupBackward = MileStone::toMileStoneFrom(empty, &document);
    ASSERT_NE(fromGroupBackward, nullptr);
    EXPECT_EQ(fromGroupBackward->startDate(), thu(17));
}

TEST_F(MileStoneTest, ConvertingATaskKeepsItsAssignmentsAndCostsThemAsAMilestone)
{
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    anna->setCostPerHour(10);
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    task->setAssigment(40, anna->uniqueID());
    task->addResourceWithID(cement->uniqueID());
    task->setAssigment(3, cement->uniqueID());
    ASSERT_GT(task->resourcesCost(), 26);

    auto milestone = MileStone::toMileStoneFrom(task, &document);
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ(milestone->assignments(), (std::map<qint64, double>{{anna->uniqueID(), 40}, {cement->uniqueID(), 3}}));
    EXPECT_EQ(milestone->orderResources(), (std::vector<qint64>{anna->uniqueID(), cement->uniqueID()}));
    EXPECT_EQ(milestone->effortLineID(), task->effortLineID());
    // No work: only the cost per use, 40% of 50, and 3 units at 2.
    EXPECT_EQ(milestone->resourcesCost(), 26);

    const qint64 id = task->uniqueID();
    MileStone* stored = static_cast<MileStone*>(project->addTasksObject(std::move(milestone)));
    EXPECT_TRUE(anna->tasks().count(id));
    EXPECT_EQ(stored->recalculateResourcesCost(), 26);
}

TEST_F(MileStoneTest, ADuplicateHasANewIdAndTheSameAmountsButNoLinksOrParent)
{
    Group* group = addGroup();
    MileStone* source = addMileStoneIn(group, QStringLiteral("Source"));
    Task* other = addTask();
    link(other, source);
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    for (Staff* person : {anna, ben})
        source->addResourceWithID(person->uniqueID());
    source->addResourceWithID(cement->uniqueID());
    source->setAssigment(40, anna->uniqueID());
    source->setAssigment(3, cement->uniqueID());
    source->complited(30);
    source->taskCost(12);
    source->color(Teal);

    PostCounter posts({Notifications::UndoManagerAddChanges});
    const qint64 id = project->taskCurID();
    auto duplicate = source->copy();
    // Ben keeps the default amount: only Anna's and the cement's amounts are edits.
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 2);
    EXPECT_EQ(duplicate->uniqueID(), id);
    EXPECT_EQ(duplicate->curentPosition(), project->taskCount());
    EXPECT_EQ(duplicate->father(), -1);
    EXPECT_TRUE(duplicate->relations().empty());
    EXPECT_TRUE(duplicate->conflictes().empty());
    EXPECT_TRUE(duplicate->WBSString().isEmpty());
    EXPECT_EQ(duplicate->assignments(), source->assignments());
    EXPECT_EQ(duplicate->effortLineID(), source->effortLineID());
    EXPECT_EQ(duplicate->resourcesCost(), 26);
    EXPECT_EQ(duplicate->startDate(), source->startDate());
    EXPECT_EQ(duplicate->title(), QStringLiteral("Source"));
    EXPECT_FLOAT_EQ(duplicate->complited(), 30);
    EXPECT_EQ(duplicate->taskCost(), 12);
    EXPECT_EQ(duplicate->color(), source->color());
    EXPECT_EQ(duplicate->borderColor(), source->borderColor());
    for (Staff* person : {anna, ben})
        EXPECT_TRUE(person->tasks().count(id));
    EXPECT_TRUE(cement->tasks().count(id));
}

TEST_F(MileStoneTest, DeletingAMilestoneUntiesItFromEverything)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStoneIn(group);
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    const std::vector<qint64> links = {link(a, milestone)->uniqueID(), link(milestone, b)->uniqueID(),
                                       link(milestone, c, Relation::SS)->uniqueID()};
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    milestone->addResourceWithID(anna->uniqueID());
    milestone->addResourceWithID(cement->uniqueID());
    for (qint64 conflictID : {31, 32}) {
        ConflictArchiveData stored;
        stored.uniqueID = conflictID;
        ASSERT_NE(project->storeConflict(ConflictProtocol::initWithFactoryObject(stored)), nullptr);
    }
    milestone->conflictes() = {31};
    const qint64 id = milestone->uniqueID();
    const int items = project->taskCount();

    milestone->killSelf();
    for (qint64 linkID : links) {
        EXPECT_EQ(project->relation(linkID), nullptr);
        for (Task* task : {a, b, c})
            EXPECT_FALSE(task->relations().count(linkID));
    }
    EXPECT_FALSE(group->allChildrens().count(id));
    EXPECT_FALSE(anna->tasks().count(id));
    EXPECT_FALSE(cement->tasks().count(id));
    // The records are inert and stay with the plan.
    EXPECT_NE(project->conflict(31), nullptr);
    EXPECT_NE(project->conflict(32), nullptr);
    EXPECT_EQ(project->taskFromIDInt(id), nullptr);
    EXPECT_EQ(project->taskCount(), items - 1);
}

TEST_F(MileStoneTest, DeletingAMilestoneThatIsNoLongerStoredRemovesNothingElse)
{
    Task* a = addTask(QStringLiteral("A"));
    auto loose = MileStone::initWithDefaultsAndTitle(QStringLiteral("Loose"), -1, -1, &document);
    // A stored item under the loose one's id must survive.
    Task* other = addTask(QStringLiteral("Holder"));
    loose->setUniqueID(other->uniqueID());
    const qint64 linkID = project->relationCurID();
    project->setRelationCurID(linkID + 1);
    project->addRelation(std::make_unique<Relation>(&document, linkID, a->uniqueID(), loose->uniqueID(), Relation::FS, 0));
    a->relations().insert(linkID);
    loose->relations().insert(linkID);
    const int items = project->taskCount();

    loose->killSelf();
    EXPECT_EQ(project->relation(linkID), nullptr);
    EXPECT_FALSE(a->relations().count(linkID));
    EXPECT_TRUE(loose->relations().empty());
    EXPECT_EQ(project->taskCount(), items);
    EXPECT_EQ(project->taskFromIDInt(other->uniqueID()), other);
}

} // namespace
