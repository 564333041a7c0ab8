#include "ModelFixture.h"

#include "CVTimeLines.h"
#include "CalendarAnswers.h"

#include <random>

namespace {

class EffortAnswersTest : public ModelTest {
protected:
    // Every line the time lines hold, and the line of no people, answered by
    // the plan's kept answers and by answers asked for the first time.
    void expectKeptAnswersAsFresh(const char* when)
    {
        SCOPED_TRACE(when);
        CVTimeLines* lines = project->timeLines();
        ASSERT_NE(lines, nullptr);
        std::vector<QString> keys = lines->effortLineKeys();
        keys.push_back(QStringLiteral("None"));
        for (const QString& key : keys) {
            CalendarAnswers fresh;
            EXPECT_EQ(project->calendarAnswers().effortIsDuration(*lines, key), fresh.effortIsDuration(*lines, key))
                << qPrintable(key);
        }
    }
};

// A person's productivity is not part of the line's key: the line is built
// again under the same key, and the answer kept for the old line must go.
TEST_F(EffortAnswersTest, ALineBuiltAgainUnderItsKeyIsAnsweredAnew)
{
    Staff* anna = addPerson();
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    CVTimeLines* lines = project->timeLines();
    const QString key = *task->effortLineID();
    CalendarAnswers answers;
    ASSERT_TRUE(answers.effortIsDuration(*lines, key));

    anna->productivity(50);
    ASSERT_EQ(*task->effortLineID(), key);
    EXPECT_FALSE(answers.effortIsDuration(*lines, key));
    anna->productivity(100);
    EXPECT_TRUE(answers.effortIsDuration(*lines, key));
}

// Random edits of chained tasks worked on by people of several rates: the
// kept answers stay those asked anew, line by line, after every edit.
TEST_F(EffortAnswersTest, KeptAnswersFollowRandomEdits)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        std::mt19937 random(seed);
        std::vector<Staff*> people;
        for (int i = 0; i < 4; ++i)
            people.push_back(addPerson(QStringLiteral("P%1").arg(i), i == 3 ? 50 : 100));
        std::vector<Task*> tasks;
        for (int i = 0; i < 12; ++i) {
            tasks.push_back(addTask());
            if (i > 0)
                link(tasks[i - 1], tasks[i]);
        }
        const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        for (int step = 0; step < 40; ++step) {
            Task* task = tasks[pick(tasks.size())];
            Staff* person = people[pick(people.size())];
            switch (random() % 5) {
            case 0:
                task->duration(static_cast<double>(1 + random() % 4) * 14400.0);
                break;
            case 1:
                task->addResourceWithID(person->uniqueID());
                break;
            case 2:
                if (task->resources().count(person->uniqueID()))
                    task->setAssigment(static_cast<double>(25 * (1 + random() % 4)), person->uniqueID());
                break;
            case 3:
                if (task->resources().count(person->uniqueID()))
                    task->removeResourceWithID(person->uniqueID());
                break;
            default:
                person->productivity(random() % 2 ? 100.0 : 50.0);
                break;
            }
            expectKeptAnswersAsFresh("after an edit");
        }
    }
}

} // namespace
