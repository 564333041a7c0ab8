// A task re-dated forward on a plain line where effort is duration reads its
// links' starts and its end off the line (CalendarAnswers::plainMoves). Twins
// of random plans, one reading the lines so and one asking the engine for
// those starts and ends (the critical path and the other kept answers read
// alike in both), go through the same random edits: every stored value stays the
// same after each, whether the edit re-dates the whole plan or passes a
// change on item by item.

#include "CalendarAnswers.h"
#include "LineMoves.h"
#include "ModelFixture.h"
#include "TimeIntervale.h"

#include <functional>
#include <random>

namespace {

// The seeds run, 30 unless CORVANE_PLAIN_LINE_SEEDS asks for more.
unsigned seedCount()
{
    const QByteArray asked = qgetenv("CORVANE_PLAIN_LINE_SEEDS");
    bool ok = false;
    const unsigned count = asked.toUInt(&ok);
    return ok && count > 0 ? count : 30u;
}

// A random plan of groups, milestones and tasks, linked by every type with
// lags and leads, some tasks with people: one on the project calendar, one
// working mornings early in the week and one at half rate (a line whose
// effort is not its duration). Made the same for the same seed.
class RandomPlan {
public:
    RandomPlan(unsigned seed, bool plainMoves)
        : random(seed)
    {
        standard = makeStandardProject(document);
        project = document.project();
        project->calendarAnswers().setPlainMovesAllowed(plainMoves);
        for (int day : {7, 15, 22})
            standard->addException(at(day), at(day)).setIsDayWorking(false);
        standard->refreshWeekIntervals();
        addPerson(QStringLiteral("Anna"), 100);
        Staff* bert = addPerson(QStringLiteral("Bert"), 100);
        addPerson(QStringLiteral("Cara"), 50);
        for (CVCalendar* calendar : project->calendarStore().calendars()) {
            if (calendar->uniqueID() == bert->calendarID())
                bertCalendar = calendar;
        }
        for (qint64 day : {2, 3, 4})
            bertCalendar->addWeekDay(day).setWorkingTimes({TimeIntervale::fromTimes(8, 0, 12, 0)});
        bertCalendar->refreshWeekIntervals();
        project->makeTimeLines();

        std::vector<qint64> groups;
        for (int k = 0; k < 36; ++k) {
            const qint64 father = !groups.empty() && pick(3) != 0 ? groups[pick(static_cast<int>(groups.size()))] : -1;
            const int kind = pick(10);
            TaskProtocolMTG* made = nullptr;
            if (kind == 0) {
                made = project->addTasksObject(
                    Group::initWithDefaultsAndTitle(QStringLiteral("Group"), -1, father, &document));
                groups.push_back(made->uniqueID());
            } else if (kind == 1) {
                made = project->addTasksObject(
                    MileStone::initWithDefaultsAndTitle(QStringLiteral("Milestone"), -1, father, &document));
            } else {
                made = project->addTasksObject(
                    Task::initWithDefaultsAndTitle(QStringLiteral("Task"), -1, father, &document));
            }
            if (father >= 0)
                made->father(father);
            if (auto* task = TaskProtocolMTG::asTask(made)) {
                task->duration((1 + pick(30)) * 1800.0);
                if (pick(4) == 0)
                    task->addResourceWithID(people[pick(3)]);
                if (pick(8) == 0) {
                    const int type = 1 + pick(2);
                    task->fixedTaskType(static_cast<quint64>(type));
                }
            }
            items.push_back(made->uniqueID());
        }
        for (int k = 0; k < 45; ++k)
            addRandomLink();
        project->formWBSStrings();
    }

    static double at(int day, int hour = 0) { return DateHelper::dateFrom(2024, 3, day, hour); }
    int pick(int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); }

    std::vector<Task*> tasks() const
    {
        std::vector<Task*> found;
        for (qint64 id : items) {
            if (auto* task = TaskProtocolMTG::asTask(project->taskFromIDInt(id)))
                found.push_back(task);
        }
        return found;
    }

    std::vector<Relation*> links() const
    {
        std::vector<Relation*> found;
        for (qint64 id = 0; id < project->relationCurID(); ++id) {
            if (Relation* link = project->relation(id))
                found.push_back(link);
        }
        return found;
    }

    // A link from an item made earlier to one made later, where the editor
    // would make it (no loop, neither item holding the other).
    void addRandomLink()
    {
        static constexpr double lags[] = {0, 0, 0, 3600, -1800, 86400, -7200, 1800};
        for (int tries = 0; tries < 20; ++tries) {
            const int from = pick(static_cast<int>(items.size()) - 1);
            const int to = from + 1 + pick(static_cast<int>(items.size()) - from - 1);
            const auto type = connectTypeFromStored(pick(4));
            const double lag = lags[pick(8)];
            TaskProtocolMTG* a = project->taskFromIDInt(items[from]);
            TaskProtocolMTG* b = project->taskFromIDInt(items[to]);
            const std::vector<qint64> aUp = a->lavelSortedFathers();
            const std::vector<qint64> bUp = b->lavelSortedFathers();
            if (std::find(aUp.begin(), aUp.end(), b->uniqueID()) != aUp.end()
                || std::find(bUp.begin(), bUp.end(), a->uniqueID()) != bUp.end()
                || Relation::checkLoopFrom(a->uniqueID(), b->uniqueID(), type, &document))
                continue;
            const qint64 id = project->relationCurID();
            project->setRelationCurID(id + 1);
            Relation* relation = project->addRelation(
                std::make_unique<Relation>(&document, id, a->uniqueID(), b->uniqueID(), type, lag));
            a->relations().insert(id);
            b->relations().insert(id);
            Project::ChangeScope scope(project);
            relation->checkDates();
            return;
        }
    }

    // One random edit; the same picks on the twin make the same edit.
    std::string edit()
    {
        switch (pick(11)) {
        case 0:
        case 1: {
            const std::vector<Task*> all = tasks();
            Task* task = all[pick(static_cast<int>(all.size()))];
            task->duration((1 + pick(40)) * 1800.0);
            return "a duration";
        }
        case 2: {
            const double start = *project->startDate();
            static constexpr double moves[] = {7 * 86400.0, -7 * 86400.0, 86400.0 + 4 * 3600.0, 3 * 3600.0, -1800.0};
            project->startDate(start + moves[pick(5)]);
            return "the project start";
        }
        case 3: {
            const std::vector<Relation*> all = links();
            if (!all.empty()) {
                static constexpr double lags[] = {0, 5400, -3600, 86400, -86400, 1800};
                all[pick(static_cast<int>(all.size()))]->connectionTimeBuffer(lags[pick(6)]);
            }
            return "a lag";
        }
        case 4: {
            const std::vector<Relation*> all = links();
            if (!all.empty())
                all[pick(static_cast<int>(all.size()))]->typeOfRelation(connectTypeFromStored(pick(4)));
            return "a link type";
        }
        case 5:
            addRandomLink();
            return "a new link";
        case 6: {
            // A person's calendar changes: the lines are made anew.
            bertShort = !bertShort;
            switchSaturday(*project, *bertCalendar, bertShort);
            project->refreshAllTasks();
            return "a person's calendar";
        }
        case 7: {
            // A day off in the plan's calendar: the project line changes.
            const int day = 8 + pick(20);
            standard->addException(at(day), at(day)).setIsDayWorking(false);
            standard->refreshWeekIntervals();
            project->timeLines()->refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
            project->refreshAllTasks();
            return "a day off";
        }
        case 8: {
            const std::vector<Task*> all = tasks();
            all[pick(static_cast<int>(all.size()))]->addResourceWithID(people[pick(3)]);
            return "a person assigned";
        }
        case 9: {
            const std::vector<Task*> all = tasks();
            Task* task = all[pick(static_cast<int>(all.size()))];
            if (task->startDate())
                task->startDate(*task->startDate() + (pick(2) ? 1 : -1) * (1 + pick(12)) * 3600.0);
            return "a task's start";
        }
        default:
            project->direction(project->direction() == Direction::Forward ? Direction::Backward : Direction::Forward);
            return "the direction";
        }
    }

    InMemoryDocument document;
    Project* project = nullptr;
    CVCalendar* standard = nullptr;
    CVCalendar* bertCalendar = nullptr;
    bool bertShort = false;
    std::vector<qint64> people;
    std::vector<qint64> items;
    std::mt19937 random;

private:
    Staff* addPerson(const QString& name, double unit)
    {
        Staff* stored = addPersonTo(*project, document, name, unit);
        people.push_back(stored->uniqueID());
        return stored;
    }
};

// The first item whose dates differ, for the message.
std::string firstDifference(const RandomPlan& read, const RandomPlan& asked)
{
    for (qint64 id : read.items) {
        const TaskProtocolMTG* a = read.project->taskFromIDInt(id);
        const TaskProtocolMTG* b = asked.project->taskFromIDInt(id);
        if (a->startDate() != b->startDate() || a->endDate() != b->endDate() || a->duration() != b->duration())
            return "item " + std::to_string(id) + ": " + std::to_string(a->startDate().value_or(-1)) + ".."
                + std::to_string(a->endDate().value_or(-1)) + " read, " + std::to_string(b->startDate().value_or(-1))
                + ".." + std::to_string(b->endDate().value_or(-1)) + " asked";
    }
    return "a value other than the items' dates";
}

} // namespace

TEST(PlainLineRedateTest, ReadingPlainLinesPlacesEveryItemAsAskingTheEngine)
{
    int movedPlans = 0;
    for (unsigned seed = 1; seed <= seedCount(); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomPlan read(seed, true);
        RandomPlan asked(seed, false);
        // The plan's own line is read: the twins differ in the way they ask.
        ASSERT_NE(read.project->calendarAnswers().plainMoves(*read.project->timeLines(), QStringLiteral("None")),
                  nullptr);
        ASSERT_EQ(asked.project->calendarAnswers().plainMoves(*asked.project->timeLines(), QStringLiteral("None")),
                  nullptr);
        ASSERT_TRUE(read.project->archiveData() == asked.project->archiveData()) << firstDifference(read, asked);
        const auto before = read.project->archiveData();
        for (int step = 0; step < 30; ++step) {
            const std::string what = read.edit();
            ASSERT_EQ(asked.edit(), what);
            ASSERT_TRUE(read.project->archiveData() == asked.project->archiveData())
                << "after " << what << " (edit " << step << "): " << firstDifference(read, asked);
        }
        if (!(read.project->archiveData() == before))
            ++movedPlans;
    }
    // The edits moved the plans: the comparison is over dates that changed.
    EXPECT_GT(movedPlans, static_cast<int>(seedCount()) * 2 / 3);
}

// An end read off a plain line (LineMoves::addEnd) is the engine's, asked by
// duration or by effort, from dates on working time, in gaps, at the edges of
// stretches and across the change to summer time, before and after a day off
// makes the line anew.
TEST(PlainLineRedateTest, AnEndReadOffALineIsTheEnginesByEitherMeasure)
{
    InMemoryDocument document;
    CVCalendar* standard = makeStandardProject(document);
    Project* project = document.project();
    CVTimeLines& lines = *project->timeLines();
    const QString key = QStringLiteral("None");
    const double first = DateHelper::dateFrom(2024, 3, 4, 8);
    // The window reaches well past the dates asked.
    lines.addWorkTimeIntervalDuration(nullptr, 200 * 3600.0, first, false, true);
    static constexpr double amounts[] = {1.0, 1800.0, 4 * 3600.0, 8 * 3600.0, 8 * 3600.0 + 0.25, 3 * 8 * 3600.0};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int answered = 0;
        int asked = 0;
        for (double date = first - 3600.0; date < first + 32 * 86400.0; date += 37 * 60.0 + (round ? 0.5 : 0.0)) {
            for (double amount : amounts) {
                LineMoves* moves = project->calendarAnswers().plainMoves(lines, key);
                ASSERT_NE(moves, nullptr);
                LineMoves::Span span;
                ++asked;
                if (!moves->addEnd(amount, date, span))
                    continue;
                ++answered;
                const LineResult byDuration = lines.addWorkTimeIntervalDuration(nullptr, amount, date, false, true);
                const LineResult byEffort = lines.addWorkTimeIntervalEffort(nullptr, amount, date, false, true);
                ASSERT_TRUE(byDuration.validDate && byDuration.resultDate) << date << " + " << amount;
                EXPECT_EQ(span.valid, *byDuration.validDate) << date << " + " << amount;
                EXPECT_EQ(span.result, *byDuration.resultDate) << date << " + " << amount;
                EXPECT_EQ(span.counted, byDuration.effort) << date << " + " << amount;
                ASSERT_TRUE(byEffort.validDate && byEffort.resultDate) << date << " + " << amount;
                EXPECT_EQ(span.valid, *byEffort.validDate) << date << " + " << amount;
                EXPECT_EQ(span.result, *byEffort.resultDate) << date << " + " << amount;
                EXPECT_EQ(span.counted, byEffort.duration) << date << " + " << amount;
            }
        }
        // Only the dates before the line's first moment go to the engine.
        EXPECT_GT(answered, asked * 9 / 10);
        // A day off on a Wednesday: the line is made anew.
        standard->addException(DateHelper::dateFrom(2024, 3, 13), DateHelper::dateFrom(2024, 3, 13))
            .setIsDayWorking(false);
        standard->refreshWeekIntervals();
        lines.refreshAllWithCalendars(std::vector<const CVCalendar*>{standard});
        lines.addWorkTimeIntervalDuration(nullptr, 200 * 3600.0, first, false, true);
    }
}
