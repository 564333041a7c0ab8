/*
 * Checks two effects that spread through linked plan items: a proposed link is tested for loops
 * without being stored, and a person's productivity re-dates the tasks they are assigned to.
 */
#include "ModelFixture.h"

namespace {

TEST_F(ModelTest, ALinkIsTriedOnTheGraphBeforeItIsMade)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    link(a, b);
    link(b, c);
    const qint64 nextID = project->relationCurID();
    // The chain already runs A to B to C, so C to A would close it.
    EXPECT_TRUE(Relation::checkLoopFrom(c->uniqueID(), a->uniqueID(), Relation::FS, &document));
    // A to C only adds a shortcut in the same direction.
    EXPECT_FALSE(Relation::checkLoopFrom(a->uniqueID(), c->uniqueID(), Relation::SS, &document));
    EXPECT_TRUE(Relation::checkLoopFrom(a->uniqueID(), a->uniqueID(), Relation::FS, &document));
    // The trial leaves nothing behind.
    EXPECT_EQ(project->relation(nextID), nullptr);
    // An unchanged counter shows the trial used up no relation ID.
    EXPECT_EQ(project->relationCurID(), nextID);
    EXPECT_TRUE(a->checkLoopRelations().empty());
    EXPECT_TRUE(c->checkLoopRelations().empty());
}

TEST_F(ModelTest, APersonsProductivityReshapesTheirTasks)
{
    Staff* anna = addPerson();
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    ASSERT_EQ(task->duration(), 28800);
    // Fixed effort: at half the productivity the same work takes twice as long.
    anna->productivity(50);
    EXPECT_EQ(task->effort(), 28800);
    EXPECT_EQ(task->duration(), 57600);
    EXPECT_EQ(task->endDate(), tue(17));
}

} // namespace
