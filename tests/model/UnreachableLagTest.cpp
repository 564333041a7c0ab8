#include "ModelFixture.h"

#include <QElapsedTimer>

namespace {

// Lags no working time can cover leave the items where the time lines can
// still place them, without growing the time lines by decades on every link
// and re-dating.
TEST_F(ModelTest, LagsBeyondAnyWorkingTimeDoNotGrowTheTimeLines)
{
    CVTimeLines* lines = project->timeLines();
    const std::size_t days = lines->generaTimeLines().size();
    QElapsedTimer timer;
    timer.start();
    for (double lag : {-1e300, 1e300, 1e9, -1e9}) {
        SCOPED_TRACE(lag);
        std::vector<Task*> chain;
        for (int i = 0; i < 9; ++i)
            chain.push_back(addTask());
        for (int i = 0; i + 1 < 9; ++i)
            link(chain[i], chain[i + 1], Relation::FS, lag);
        chain.front()->startDate(tue(8));
        EXPECT_EQ(chain.front()->startDate(), tue(8));
        EXPECT_EQ(lines->generaTimeLines().size(), days);
    }
    EXPECT_LT(timer.elapsed(), 1000);

    // An ordinary link still dates its successor.
    Task* first = addTask();
    first->startDate(tue(8));
    Task* second = addTask();
    link(first, second);
    EXPECT_EQ(second->startDate(), wed(8));
}

// A productivity below 0, as a damaged file may hold, makes every working
// second count negative effort: no effort is ever reached.
TEST_F(ModelTest, PeopleWhoseEffortRunsBackwardsDoNotGrowTheTimeLines)
{
    Staff* anna = addPerson();
    anna->setProductivity(-1);
    CVTimeLines* lines = project->timeLines();
    const std::size_t days = lines->generaTimeLines().size();
    QElapsedTimer timer;
    timer.start();
    std::vector<Task*> chain;
    for (int i = 0; i < 9; ++i) {
        chain.push_back(addTask());
        chain.back()->addResourceWithID(anna->uniqueID());
    }
    for (int i = 0; i + 1 < 9; ++i)
        link(chain[i], chain[i + 1]);
    chain.front()->startDate(tue(8));
    for (Task* task : chain)
        task->effort(57600);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(lines->generaTimeLines().size(), days);

    Task* plain = addTask();
    plain->startDate(tue(8));
    Task* next = addTask();
    link(plain, next);
    EXPECT_EQ(next->startDate(), wed(8));
}

} // namespace
