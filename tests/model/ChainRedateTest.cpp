#include "ModelFixture.h"

#include "IDTable.h"

#include <functional>

// A chain of linked tasks re-dated after its first task moved: each task
// ends where its effort, counted on its own line from its new start, ends,
// whoever works on it, and takes the length that effort needs. The re-date
// asks the time lines less often where their answers must agree; these
// cases hold it to what the time lines answer when asked.
class ChainRedateTest : public ModelTest {};

TEST_F(ChainRedateTest, EveryTaskOfAMovedChainEndsWhereItsEffortFromItsStartEnds)
{
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Staff* carl = addPerson(QStringLiteral("Carl"));
    // Carl has Mondays off.
    CVCalendar* own = project->calendaFromID(*carl->calendarID(), false);
    ASSERT_NE(own, nullptr);
    own->setWeekDayWorking(2, false);
    project->makeTimeLines();
    struct Case {
        const char* name;
        std::function<void(Task&)> assign;
    };
    const std::vector<Case> cases = {
        {"nobody", [](Task&) {}},
        {"one person", [&](Task& task) { task.addResourceWithID(anna->uniqueID()); }},
        {"two people",
         [&](Task& task) {
             task.addResourceWithID(anna->uniqueID());
             task.addResourceWithID(ben->uniqueID());
         }},
        {"one person at half",
         [&](Task& task) {
             task.addResourceWithID(ben->uniqueID());
             task.setAssigment(50, ben->uniqueID());
         }},
        {"a person with a calendar of their own", [&](Task& task) { task.addResourceWithID(carl->uniqueID()); }},
        // Half each: together one from Tuesday to Friday, half on Mondays,
        // when only Anna works. A task moved onto a Monday measures its
        // effort and its length apart although they were equal before.
        {"two people at half, one with Mondays off",
         [&](Task& task) {
             task.addResourceWithID(anna->uniqueID());
             task.addResourceWithID(carl->uniqueID());
             task.setAssigment(50, anna->uniqueID());
             task.setAssigment(50, carl->uniqueID());
         }},
        {"the same two with their units held",
         [&](Task& task) {
             task.addResourceWithID(anna->uniqueID());
             task.addResourceWithID(carl->uniqueID());
             task.setAssigment(50, anna->uniqueID());
             task.setAssigment(50, carl->uniqueID());
             task.fixedTaskType(2);
         }},
    };
    const double lags[] = {0, 3600, -1800, 14400};
    const ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<Task*> chain;
        for (int k = 0; k < 14; ++k) {
            Task* task = addTask(QStringLiteral("T%1").arg(k));
            task->effort(28800.0 * (1 + k % 3) + 1800.0 * k);
            if (k % 2 == 1)
                each.assign(*task);
            if (!chain.empty())
                link(chain.back(), task, types[k % 4], lags[k % 4]);
            chain.push_back(task);
        }
        chain.front()->startDate(*chain.front()->startDate() + 86400.0 + 3 * 3600.0);
        CVTimeLines* lines = project->timeLines();
        for (Task* task : chain) {
            SCOPED_TRACE(task->title().toStdString());
            ASSERT_TRUE(task->startDate());
            EXPECT_EQ(task->endDate(),
                      lines->addWorkTimeIntervalEffort(task, task->effort(), *task->startDate(), false, true).resultDate);
            if (task->fixedTaskType() == 0)
                EXPECT_EQ(task->duration(),
                          lines->addWorkTimeIntervalEffort(task, task->effort(), *task->startDate(), true, false)
                              .duration);
        }
        std::vector<qint64> ids;
        for (Task* task : chain)
            ids.push_back(task->uniqueID());
        project->removeTasks(ids);
    }
}

// The id tables of the re-date walks: flat for ids from zero, and any id at
// all kept and found, also across the table's growth.
TEST(IDTableTest, KeepsEveryIDItIsGivenAcrossGrowth)
{
    IDTable<int> table;
    const std::vector<qint64> ids = {5, -3, 1'000'000'000'000, 100'000, 0, 4095, 4096, 70'000};
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const auto [entry, made] = table.tryEmplace(ids[k], static_cast<int>(k));
        EXPECT_TRUE(made);
        EXPECT_EQ(*entry, static_cast<int>(k));
    }
    // Enough entries that the far ids come into the flat list.
    for (qint64 id = 10; id < 20'000; ++id)
        table.tryEmplace(id + 200'000, -1);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(ids[k]);
        ASSERT_TRUE(table.contains(ids[k]));
        EXPECT_EQ(*table.find(ids[k]), static_cast<int>(k));
        const auto [entry, made] = table.tryEmplace(ids[k], 99);
        EXPECT_FALSE(made);
        EXPECT_EQ(*entry, static_cast<int>(k));
    }
    EXPECT_FALSE(table.contains(6));
    EXPECT_FALSE(table.contains(-4));
    for (qint64 id : ids)
        table.erase(id);
    for (qint64 id : ids)
        EXPECT_FALSE(table.contains(id)) << id;
    EXPECT_EQ(*table.find(200'010), -1);
}
