/*
 * Checks what a new task holds, what a task made from a group or a milestone takes over, and how
 * links are sorted by the end of the task they act on. A working day runs from 8 to 17 with an
 * hour for lunch, so 28800 seconds of work fill it.
 */
#include "ModelFixture.h"

namespace {

TEST_F(ModelTest, NewTasksTakeTheDefaults)
{
    Task* task = addTask(QStringLiteral("Design"));
    EXPECT_EQ(task->duration(), 28800);
    EXPECT_EQ(task->effort(), 28800);
    EXPECT_EQ(task->startDate(), mon(8));
    EXPECT_EQ(task->endDate(), mon(17));
}

TEST_F(ModelTest, ATaskMadeFromAnotherKindKeepsItsDatesAndAssignments)
{
    Group* empty = addGroup();
    empty->setDates(tue(8), tue(17));
    auto fromGroup = Task::toTaskFrom(empty, &document);
    ASSERT_NE(fromGroup, nullptr);
    EXPECT_EQ(fromGroup->effort(), 28800);
    EXPECT_EQ(fromGroup->startDate(), tue(8));
    EXPECT_EQ(fromGroup->endDate(), tue(17));

    MileStone* milestone = addMileStone();
    milestone->setStartDate(wed(13));
    Materials* cement = addMaterial();
    milestone->assignments()[cement->uniqueID()] = 3;
    auto fromMilestone = Task::toTaskFrom(milestone, &document);
    ASSERT_NE(fromMilestone, nullptr);
    EXPECT_EQ(fromMilestone->startDate(), wed(13));
    // Eight hours from Wednesday 13:00 are four that afternoon and four on Thursday morning, so
    // the end is Thursday 12:00.
    EXPECT_EQ(fromMilestone->endDate(), at(2024, 3, 7, 12));
    EXPECT_EQ(fromMilestone->assignments().at(cement->uniqueID()), 3);
}

TEST_F(ModelTest, LinksToTheStartAndToTheEnd)
{
    Task* task = addTask();
    Task* other = addTask();
    link(other, task, Relation::FS);
    link(task, other, Relation::FF);
    EXPECT_EQ(task->fromToStartRelations().size(), 1u);
    EXPECT_EQ(task->fromToEndRelations().size(), 1u);
}

} // namespace
