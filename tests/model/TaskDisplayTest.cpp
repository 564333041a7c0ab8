/*
 * Checks what a task shows for its effort, completion, status and assigned resources, and where
 * its dates land when it is moved into a group. Most tests walk a local table: each row gets a
 * fresh task from the ModelTest helpers, the row's values are set on it, and what it shows is
 * compared with the row. Items of earlier rows stay in the project while later rows run, so a row
 * has to hold in their company.
 */
#include "ModelFixture.h"

#include <functional>
#include <string>

namespace {

class TaskDisplayTest : public ModelTest {
protected:
    // Maps a missing text to a marker, so that it can't pass for an empty one and a failed
    // comparison prints it.
    static std::string text(const std::optional<QString>& value)
    {
        return value ? value->toStdString() : std::string("<absent>");
    }
};

// A new task has 28800 seconds of effort, and both setters keep the done part within 0 to 28800:
// 40000 done becomes 28800, and 10000 remaining gives 28800 - 10000 = 18800 done. An edit that
// leaves the done effort at its old 0, such as -5 done or 40000 remaining, posts nothing.
TEST_F(TaskDisplayTest, DoneAndRemainingEffort)
{
    const struct {
        const char* name;
        std::function<void(Task*)> edit;
        double done;
        double remaining;
        int announced;
    } cases[] = {
        {"done 40000", [](Task* t) { t->effortDone(40000); }, 28800, 0, 1},
        {"done 7200", [](Task* t) { t->effortDone(7200); }, 7200, 21600, 1},
        {"done -5", [](Task* t) { t->effortDone(-5); }, 0, 28800, 0},
        {"remaining 10000", [](Task* t) { t->effortRemaining(10000); }, 18800, 10000, 1},
        {"remaining 40000", [](Task* t) { t->effortRemaining(40000); }, 0, 28800, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        // Made after the task, so that the posts of adding it stay out of the counts.
        PostCounter posts({Notifications::ChangeComplited, Notifications::UndoManagerAddChanges});
        c.edit(task);
        EXPECT_EQ(task->effortDone(), c.done);
        EXPECT_EQ(task->effortRemaining(), c.remaining);
        EXPECT_EQ(posts.count(Notifications::ChangeComplited), c.announced);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    }
}

TEST_F(TaskDisplayTest, ADoneEffortChangeRefreshesTheParentGroup)
{
    Group* group = addGroup();
    Task* task = addTask(QStringLiteral("A"), group->uniqueID());
    addTask(QStringLiteral("B"), group->uniqueID());
    task->effortDone(14400);
    EXPECT_EQ(group->effortDone(), 14400);
}

// The percentage is rounded to the nearest whole, 45.5 giving 46 and 99.5 giving 100, but a value
// above 0 and below 1 reads "<1%", so even 0.99 does not show as 1%.
TEST_F(TaskDisplayTest, CompletionText)
{
    const struct {
        float completion;
        const char* text;
    } cases[] = {
        {0.4f, "<1%"}, {0, "0%"},     {99.5f, "100%"}, {100, "100%"}, {45.4f, "45%"},
        {45.5f, "46%"}, {1, "1%"},     {0.99f, "<1%"},  {99.4f, "99%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        Task* task = addTask();
        task->complited(c.completion);
        EXPECT_EQ(task->complitedStringValue().toStdString(), c.text);
    }

    // The text follows the done effort, not a stale stored completion.
    Task* task = addTask();
    task->complited(50);
    // 50% of 28800 is 14400 done; over the new effort that is 14400 / 57600 = 25%.
    task->effort(57600);
    EXPECT_EQ(task->complitedStringValue().toStdString(), "25%");
}

TEST_F(TaskDisplayTest, StatusOfATaskWithoutEffortGivesTheWordForItsStoredCompletion)
{
    const struct {
        float stored;
        const char* word;
    } cases[] = {
        {0, "Not started"},
        {50, "In progress"},
        {100, "Completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Task* task = addTask();
        task->effort(0);
        ASSERT_EQ(task->effort(), 0);
        task->complited(c.stored);
        // Confirms that the zero effort did not stop the value from being stored; otherwise the
        // status word would prove nothing.
        ASSERT_FLOAT_EQ(task->valueForKey(QStringLiteral("complited")).toFloat(), c.stored);
        EXPECT_EQ(task->status().toStdString(), c.word);
    }
}

// The note in brackets appears when the rounded share differs from the person's unit. 99.6 rounds
// to 100 and gives no note, while 80 against 80.9 gives one although both print as 80. The info
// text rounds the share, 49.5 to 50, and the assignment text cuts it off, to 49; the assignment
// text also starts with a space.
TEST_F(TaskDisplayTest, PersonTexts)
{
    const struct {
        const char* name;
        double unit;
        double amount;
        const char* info;
        const char* assignment;
    } cases[] = {
        {"full time of 100", 100, 100, "Anna", " 100% assigned"},
        {"half of 100", 100, 50, "Anna [50% of 100%]", " 50% assigned"},
        {"all of 150", 150, 100, "Anna [100% of 150%]", " 100% assigned"},
        {"rounded up to the unit", 100, 99.6, "Anna", " 99% assigned"},
        {"rounded half away from zero", 100, 49.5, "Anna [50% of 100%]", " 49% assigned"},
        {"unit truncated", 80.9, 80, "Anna [80% of 80%]", " 80% assigned"},
        {"large unit", 2500, 1500, "Anna [1 500% of 2500%]", " 1 500% assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* anna = addPerson(QStringLiteral("Anna"), c.unit);
        Task* task = addTask();
        task->addResourceWithID(anna->uniqueID());
        task->setAssigment(c.amount, anna->uniqueID());
        ASSERT_EQ(task->assignments().at(anna->uniqueID()), c.amount);
        EXPECT_EQ(text(task->infoStringForResource(anna->uniqueID())), c.info);
        EXPECT_EQ(text(task->assigmentStringValueForResourceID(anna->uniqueID())), c.assignment);
    }
}

// Amounts are cut to whole units, and a single unit gets no bracket: 1.9 becomes 1 and shows
// "Cement", 2.7 becomes 2 and shows "Cement [2]".
TEST_F(TaskDisplayTest, MaterialTexts)
{
    const struct {
        double amount;
        const char* info;
        const char* assignment;
    } cases[] = {
        {1, "Cement", "1 units assigned"},
        {1.9, "Cement", "1 units assigned"},
        {2.7, "Cement [2]", "2 units assigned"},
        {12, "Cement [12]", "12 units assigned"},
        {1500, "Cement [1 500]", "1 500 units assigned"},
        {1234567, "Cement [1 234 567]", "1 234 567 units assigned"},
        {999999999, "Cement [999 999 999]", "999 999 999 units assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Materials* cement = addMaterial(QStringLiteral("Cement"));
        Task* task = addTask();
        task->addResourceWithID(cement->uniqueID());
        task->setAssigment(c.amount, cement->uniqueID());
        ASSERT_EQ(task->assignments().at(cement->uniqueID()), c.amount);
        EXPECT_EQ(text(task->infoStringForResource(cement->uniqueID())), c.info);
        EXPECT_EQ(text(task->assigmentStringValueForResourceID(cement->uniqueID())), c.assignment);
    }
}

TEST_F(TaskDisplayTest, ResourceTextsOfUnassignedIdsAreAbsent)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    Task* task = addTask();
    for (qint64 id : {anna->uniqueID(), cement->uniqueID(), qint64(999)}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(task->infoStringForResource(id).has_value());
        EXPECT_FALSE(task->assigmentStringValueForResourceID(id).has_value());
    }
}

TEST_F(TaskDisplayTest, ATaskMovedIntoALaterGroupStartsWithTheGroup)
{
    // The group is held after its predecessor by a link, so it stays there
    // when it takes the task in.
    Task* before = addTask(QStringLiteral("Before"));
    Group* group = addGroup();
    group->setDates(tue(8), tue(17));
    link(before, group);
    Task* task = addTask(QStringLiteral("Moved"));
    // Before the move the task stands on Monday, so the Tuesday dates below come from joining the
    // group.
    ASSERT_EQ(task->startDate(), mon(8));
    task->father(group->uniqueID());
    EXPECT_EQ(group->startDate(), tue(8));
    EXPECT_EQ(task->startDate(), tue(8));
    EXPECT_EQ(task->endDate(), tue(17));
}

TEST_F(TaskDisplayTest, InABackwardProjectATaskMovedIntoAnEarlierGroupEndsWithTheGroup)
{
    project->setDirection(Direction::Backward);
    project->setEndDate(at(2024, 3, 8, 18));
    Task* after = addTask(QStringLiteral("After"));
    ASSERT_EQ(after->startDate(), at(2024, 3, 8, 8));
    Group* group = addGroup();
    group->setDates(at(2024, 3, 7, 8), at(2024, 3, 7, 17));
    // The link keeps the group a day ahead of the later task; the moved task must give up its own
    // end on the 8th for the group's on the 7th.
    link(group, after);
    Task* task = addTask(QStringLiteral("Moved"));
    ASSERT_EQ(task->endDate(), at(2024, 3, 8, 17));
    task->father(group->uniqueID());
    EXPECT_EQ(group->endDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(task->endDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(task->startDate(), at(2024, 3, 7, 8));
}

} // namespace
