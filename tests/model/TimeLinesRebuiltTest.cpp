#include "ModelFixture.h"

#include "TimeIntervale.h"

#include <random>

namespace {

// The time lines a plan gets when it is opened or restored by undo, asked
// for the days before the project as the chart asks for them and then kept
// through edits, answer every working-time question as time lines built
// afresh over the plan as it is then.
class TimeLinesRebuiltTest : public ModelTest {
protected:
    std::mt19937 random;
    std::vector<Staff*> people;
    std::vector<Task*> tasks;

    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random() % n); }
    double days(int from, int to) { return 86400.0 * (from + static_cast<int>(pick(static_cast<std::size_t>(to - from + 1)))); }

    // A person whose own calendar works `hours` on the week days given and
    // follows the project calendar on the others.
    Staff* addPersonWorking(const QString& name, std::vector<qint64> weekDays, int fromHour, int toHour)
    {
        Staff* person = addPerson(name, 50 + 25 * static_cast<double>(pick(3)));
        CVCalendar* own = person->calendarID() ? project->calendarStore().calendar(*person->calendarID()) : nullptr;
        EXPECT_NE(own, nullptr);
        if (own) {
            for (qint64 day : weekDays)
                own->addWeekDay(day).setWorkingTimes({TimeIntervale::fromTimes(fromHour, 0, toHour, 0)});
            own->refreshWeekIntervals();
        }
        return person;
    }

    void buildPlan()
    {
        people = {addPersonWorking(QStringLiteral("Early"), {2, 3, 4}, 6, 11),
                  addPersonWorking(QStringLiteral("Weekend"), {7, 1}, 9, 15),
                  addPersonWorking(QStringLiteral("Plain"), {}, 8, 17)};
        static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
        for (int i = 0; i < 14; ++i) {
            Task* task = addTask();
            task->duration(static_cast<double>(1 + pick(5)) * 14400.0);
            if (pick(3) != 0)
                task->addResourceWithID(people[pick(people.size())]->uniqueID());
            if (i > 0)
                link(tasks[pick(tasks.size())], task, types[pick(4)], pick(3) == 0 ? 3600.0 : 0.0);
            tasks.push_back(task);
        }
    }

    // What the chart does with a plan it shows: the working hours of the
    // days from some way before the start to after the end.
    void askAsTheChart(int daysBefore)
    {
        CVTimeLines* lines = project->timeLines();
        const double start = *project->startDate();
        for (int day = -daysBefore; day < 30; day += 3) {
            const double from = DateHelper::addDays(DateHelper::startOfDay(start), day);
            lines->workHoursFortimePeriodWithStartWithStartDate(from, DateHelper::addDays(from, 1));
            lines->availabilityWithDate(from, day % 2 == 0);
        }
    }

    void edit()
    {
        Task* task = tasks[pick(tasks.size())];
        Staff* person = people[pick(people.size())];
        switch (pick(6)) {
        case 0:
            task->duration(static_cast<double>(1 + pick(8)) * 14400.0);
            break;
        case 1:
            task->addResourceWithID(person->uniqueID());
            break;
        case 2:
            if (task->resources().count(person->uniqueID()))
                task->removeResourceWithID(person->uniqueID());
            break;
        case 3:
            // Well before the plan (past the days the chart asked for, now
            // and then) and well after it.
            task->startDate(*project->startDate() + (pick(2) ? -days(1, 500) : days(1, 900)));
            break;
        case 4:
            if (task->resources().count(person->uniqueID()))
                task->setAssigment(static_cast<double>(25 * (1 + pick(4))), person->uniqueID());
            break;
        default:
            project->startDate(*project->startDate() + (pick(2) ? -7.0 : 7.0) * 86400.0);
            break;
        }
    }

    static void expectSame(const LineResult& kept, const LineResult& fresh, const char* what)
    {
        EXPECT_EQ(kept.validDate, fresh.validDate) << what;
        EXPECT_EQ(kept.resultDate, fresh.resultDate) << what;
        EXPECT_EQ(kept.duration, fresh.duration) << what;
        EXPECT_EQ(kept.effort, fresh.effort) << what;
    }

    // Every item's line, and the project calendar's, asked the same
    // questions from the same dates by the kept lines and by fresh ones over
    // the same days (the running totals count from the window's first day,
    // so efforts worked out over another window may differ in their last
    // bits). The dates lie well inside the window, so that neither grows.
    void expectAnswersAsFresh()
    {
        CVTimeLines* kept = project->timeLines();
        std::unique_ptr<CVTimeLines> fresh = CVTimeLines::initWithNewDocument(&document);
        ASSERT_FALSE(kept->generaTimeLines().empty());
        ASSERT_FALSE(fresh->generaTimeLines().empty());
        if (*fresh->firstWorkingMoment() < *kept->firstWorkingMoment())
            kept->holdsDate(*fresh->firstWorkingMoment());
        if (*fresh->lastWorkingMoment() > *kept->lastWorkingMoment())
            kept->holdsDate(*fresh->lastWorkingMoment());
        fresh->setWithStartDate(kept->generaTimeLines().front().date, kept->generaTimeLines().back().date);
        ASSERT_EQ(fresh->generaTimeLines().size(), kept->generaTimeLines().size());
        const double first = DateHelper::addDays(kept->generaTimeLines().front().date, 30);
        const double last = DateHelper::addDays(kept->generaTimeLines().back().date, -50);
        std::vector<double> dates;
        for (int i = 0; i < 6; ++i)
            dates.push_back(first + (last - first) * static_cast<double>(pick(1000)) / 1000.0);
        std::vector<const WorkTimeItem*> items{nullptr};
        for (Task* task : tasks)
            items.push_back(task);
        for (const WorkTimeItem* item : items) {
            for (double date : dates) {
                SCOPED_TRACE(testing::Message() << "date " << date);
                const double amount = static_cast<double>(pick(60)) * 3600.0;
                const bool forStart = pick(2) != 0;
                expectSame(kept->addWorkTimeIntervalDuration(item, amount, date, forStart, false),
                           fresh->addWorkTimeIntervalDuration(item, amount, date, forStart, false), "add duration");
                expectSame(kept->addWorkTimeIntervalEffort(item, amount, date, forStart, false),
                           fresh->addWorkTimeIntervalEffort(item, amount, date, forStart, false), "add effort");
                expectSame(kept->minusWorkTimeIntervalDuration(item, amount, date, forStart, false),
                           fresh->minusWorkTimeIntervalDuration(item, amount, date, forStart, false),
                           "subtract duration");
                expectSame(kept->minusWorkTimeIntervalEffort(item, amount, date, forStart, false),
                           fresh->minusWorkTimeIntervalEffort(item, amount, date, forStart, false), "subtract effort");
                const double until = date + days(0, 40);
                const IntervalResult keptSpan = kept->seconds(item, date, until);
                const IntervalResult freshSpan = fresh->seconds(item, date, until);
                EXPECT_EQ(keptSpan.duration, freshSpan.duration) << "seconds";
                EXPECT_EQ(keptSpan.effort, freshSpan.effort) << "seconds";
                EXPECT_EQ(kept->availabilityWithDate(date, forStart), fresh->availabilityWithDate(date, forStart));
            }
        }
    }
};

TEST_F(TimeLinesRebuiltTest, LinesKeptAfterOpenAndEditsAnswerAsFreshOnes)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        random.seed(seed);
        people.clear();
        tasks.clear();
        buildPlan();
        // Open and undo make the plan's time lines anew, as here.
        project->makeTimeLines();
        askAsTheChart(static_cast<int>(days(0, 420) / 86400.0));
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            edit();
            if (step % 4 == 3) {
                project->makeTimeLines();
                askAsTheChart(static_cast<int>(days(0, 420) / 86400.0));
            }
            expectAnswersAsFresh();
            if (HasFailure())
                return;
        }
    }
}

} // namespace
