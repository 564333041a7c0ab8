// Moves and counts read straight off an effort line must give the working-time
// engine's answers to the last bit wherever they answer at all: on dates on
// and beside every piece border, across gaps, weekends and midnights, with
// amounts that end exactly on a piece's end; asked all over the line and
// asked walking along it (as a chain's items ask one after another), so that
// the piece found last is met, missed by one and missed far, by moves that
// search every time and by moves that expect chains (they try the last
// pieces found first and keep the last two ends asked for).

#include "CVTimeLines.h"
#include "EffortLine.h"
#include "LineMoves.h"
#include "ModelFixture.h"
#include "TimeIntervale.h"

#include <bit>
#include <random>

namespace {

struct Calendar {
    const char* name;
    // Working times of Monday to Friday; empty: the project calendar.
    std::vector<TimeIntervale> week;
    // Whether the line must be plain, so that the fast path answers at all.
    bool plain;
};

class LineMovesTest : public ModelTest, public ::testing::WithParamInterface<Calendar> {
protected:
    std::mt19937 random{7};

    Task* taskOnCalendar(const Calendar& calendar)
    {
        Task* task = addTask();
        task->duration(8 * 3600.0);
        if (calendar.week.empty())
            return task;
        Staff* person = addPerson(QStringLiteral("P"));
        for (CVCalendar* own : project->calendarStore().calendars()) {
            if (own == standard)
                continue;
            for (qint64 day = 2; day <= 6; ++day)
                own->addWeekDay(day).setWorkingTimes(calendar.week);
            own->refreshWeekIntervals();
        }
        project->makeTimeLines();
        task->addResourceWithID(person->uniqueID());
        return task;
    }

    static bool sameBits(std::optional<double> a, std::optional<double> b)
    {
        return a.has_value() == b.has_value() && (!a || std::bit_cast<quint64>(*a) == std::bit_cast<quint64>(*b));
    }
};

TEST_P(LineMovesTest, AnswersAreTheEnginesToTheLastBit)
{
    const Calendar& calendar = GetParam();
    Task* task = taskOnCalendar(calendar);
    CVTimeLines& lines = *project->timeLines();
    const QString key = lines.getID(task);
    // Asking once builds the line over the window.
    lines.addWorkTimeIntervalDuration(task, 3600.0, *project->startDate(), true, true);

    // The same questions go to moves that expect chains: they must answer
    // as the plain search does, bit for bit.
    LineMoves moves;
    LineMoves chains;
    chains.expectChains(true);
    quint64 takenAt = 0;
    const auto take = [&] {
        const EffortLine* line = lines.readyLine(key);
        takenAt = lines.changeCount();
        if (!line || !LineMoves::plain(*line))
            return false;
        for (LineMoves* each : {&moves, &chains}) {
            each->prepare(*line);
            each->reset(line, lines.windowMoments()->first, lines.windowMoments()->second);
        }
        return true;
    };
    ASSERT_EQ(take(), calendar.plain) << calendar.name;
    if (!calendar.plain)
        return;

    // Dates on and beside the borders of the pieces, midnights and random
    // seconds; amounts up to a few weeks, some ending exactly on a border.
    const std::vector<EffortLine::Point> points = moves.line()->points;
    const auto anyPoint = [&] { return points[std::uniform_int_distribution<std::size_t>(0, points.size() - 1)(random)]; };
    // In walking rounds a date lies a little before or after the last one,
    // mostly earlier (a pass over late dates walks a chain backward).
    double lastDate = points[points.size() / 2].endDate;
    bool walking = false;
    const auto step = [&](double from) {
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: return from;
        case 1: return from - 3600.0 * std::uniform_int_distribution<int>(0, 30)(random);
        case 2: return from + 3600.0 * std::uniform_int_distribution<int>(0, 10)(random);
        default: return from - std::uniform_int_distribution<int>(0, 4 * 86400)(random);
        }
    };
    const auto scattered = [&] {
        const EffortLine::Point point = anyPoint();
        switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0: return point.startDate;
        case 1: return point.endDate;
        case 2: return point.startDate - 1.0;
        case 3: return point.endDate + 1.0;
        case 4: return point.endDate + 0.5;
        case 5: return DateHelper::startOfDay(point.startDate);
        case 6: return DateHelper::startOfDay(point.startDate) + 86400.0 * 2;
        default: return point.startDate + std::uniform_int_distribution<int>(0, 3 * 86400)(random);
        }
    };
    // Walking, a chain's items ask for the chain's end between their own
    // questions: an end with nothing to add, at one date for the walk.
    const double chainEnd = points[points.size() * 3 / 4].endDate;
    bool askingEnd = false;
    const auto date = [&] {
        askingEnd = walking && std::uniform_int_distribution<int>(0, 3)(random) == 0;
        if (askingEnd)
            return chainEnd;
        // Back to the line's later half when a walk has left the line.
        if (walking && !(points.front().startDate <= lastDate && lastDate <= points.back().endDate))
            lastDate = points[points.size() / 2 + std::uniform_int_distribution<std::size_t>(0, std::max<std::size_t>(1, points.size() / 2) - 1)(random)].endDate;
        lastDate = walking ? step(lastDate) : scattered();
        return lastDate;
    };
    const auto amount = [&](double from) {
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0: return 0.0;
        case 1: return std::abs(anyPoint().endDuration - from);
        case 2: return 3600.0 * std::uniform_int_distribution<int>(1, 40)(random);
        case 3: return 0.25 + std::uniform_int_distribution<int>(0, 100000)(random);
        default: return std::abs(anyPoint().endDuration - anyPoint().endDuration);
        }
    };

    int asked = 0;
    int answered = 0;
    for (int round = 0; round < 8000; ++round) {
        if (lines.changeCount() != takenAt && !take())
            break;
        walking = round / 500 % 2 == 1;
        const double at = date();
        const bool endAsked = askingEnd;
        const double other = date();
        const bool searchStart = !endAsked && std::uniform_int_distribution<int>(0, 1)(random) == 1;
        const double length = endAsked ? 0.0 : amount(moves.line()->points[points.size() / 2].endDuration);
        ++asked;
        switch (round % 3) {
        case 0:
            ASSERT_TRUE(sameBits(chains.add(length, at, searchStart), moves.add(length, at, searchStart)))
                << "expecting chains: add " << length << " to " << at;
            if (const std::optional<double> read = moves.add(length, at, searchStart)) {
                ++answered;
                // A chain's next item asks about the date this one was given.
                if (walking)
                    lastDate = *read;
                ASSERT_TRUE(sameBits(read, lines.addWorkTimeIntervalDuration(task, length, at, searchStart, true).resultDate))
                    << "add " << length << " to " << at << (searchStart ? " for a start" : " for an end");
            }
            break;
        case 1:
            ASSERT_TRUE(sameBits(chains.minus(length, at, searchStart), moves.minus(length, at, searchStart)))
                << "expecting chains: take " << length << " from " << at;
            if (const std::optional<double> read = moves.minus(length, at, searchStart)) {
                ++answered;
                // A chain's next item asks about the date this one was given.
                if (walking)
                    lastDate = *read;
                ASSERT_TRUE(sameBits(read, lines.minusWorkTimeIntervalDuration(task, length, at, searchStart, true).resultDate))
                    << "take " << length << " from " << at << (searchStart ? " for a start" : " for an end");
            }
            break;
        default:
            ASSERT_TRUE(sameBits(chains.seconds(at, other), moves.seconds(at, other)))
                << "expecting chains: seconds from " << at << " to " << other;
            if (const std::optional<double> read = moves.seconds(at, other)) {
                ++answered;
                ASSERT_TRUE(sameBits(read, lines.seconds(task, at, other).duration))
                    << "seconds from " << at << " to " << other;
            }
            break;
        }
    }
    // Most questions lie inside the line: a path that never answers proves nothing.
    EXPECT_GT(answered, asked / 2) << calendar.name;
}

// Moves reset onto another line forget what they kept on the last one: the
// ends asked for and the pieces found there say nothing of the new line's.
TEST_F(ModelTest, LineMovesExpectingChainsForgetTheLastLineOnReset)
{
    Task* onProject = addTask();
    Task* onMornings = addTask();
    Staff* person = addPerson(QStringLiteral("P"));
    for (CVCalendar* own : project->calendarStore().calendars()) {
        if (own == standard)
            continue;
        for (qint64 day = 2; day <= 6; ++day)
            own->addWeekDay(day).setWorkingTimes({TimeIntervale::fromTimes(8, 0, 12, 0)});
        own->refreshWeekIntervals();
    }
    project->makeTimeLines();
    onMornings->addResourceWithID(person->uniqueID());
    CVTimeLines& lines = *project->timeLines();
    const double start = *project->startDate();
    for (Task* task : {onProject, onMornings})
        lines.addWorkTimeIntervalDuration(task, 3600.0, start, true, true);
    const EffortLine* projectLine = lines.readyLine(lines.getID(onProject));
    const EffortLine* morningLine = lines.readyLine(lines.getID(onMornings));
    ASSERT_TRUE(projectLine && morningLine && projectLine != morningLine);
    ASSERT_TRUE(LineMoves::plain(*projectLine) && LineMoves::plain(*morningLine));
    const auto [first, last] = *lines.windowMoments();

    LineMoves chains;
    chains.expectChains(true);
    chains.prepare(*projectLine);
    chains.reset(projectLine, first, last);
    LineMoves fresh;
    fresh.prepare(*morningLine);
    fresh.reset(morningLine, first, last);
    // Afternoons, which the project line works and the mornings line does
    // not: each line ends work at them elsewhere.
    std::vector<double> afternoons;
    for (int day = 2; day < 30; day += 3)
        afternoons.push_back(DateHelper::startOfDay(start) + 86400.0 * day + 15 * 3600.0);
    int differing = 0;
    for (double at : afternoons) {
        const std::optional<double> onProjectLine = chains.add(0, at, false);
        // The end before the last is kept too: asked again, it is answered.
        chains.add(0, at + 3600.0, false);
        chains.prepare(*morningLine);
        chains.reset(morningLine, first, last);
        const std::optional<double> onMorningLine = chains.add(0, at, false);
        EXPECT_EQ(onMorningLine, fresh.add(0, at, false)) << at;
        EXPECT_EQ(chains.minus(3600.0, at, true), fresh.minus(3600.0, at, true)) << at;
        differing += onProjectLine != onMorningLine ? 1 : 0;
        chains.prepare(*projectLine);
        chains.reset(projectLine, first, last);
    }
    // The lines answer differently where it is asked: a kept answer would show.
    EXPECT_GT(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, LineMovesTest,
    ::testing::Values(Calendar{"project", {}, true},
                      Calendar{"mornings", {TimeIntervale::fromTimes(8, 0, 12, 0)}, true},
                      Calendar{"three pieces",
                               {TimeIntervale::fromTimes(6, 0, 7, 30), TimeIntervale::fromTimes(9, 15, 12, 45),
                                TimeIntervale::fromTimes(13, 0, 23, 0)},
                               true},
                       // Pieces that meet inside a day (a person's line is cut
                      // where the project's working time starts or ends too).
                      Calendar{"meeting pieces", {TimeIntervale::fromTimes(8, 0, 12, 0), TimeIntervale::fromTimes(12, 0, 16, 0)}, true},
                      // A piece ending at midnight, which the engine's day
                      // lookup places on the next day.
                      Calendar{"to midnight", {TimeIntervale::fromTimes(18, 0, 24, 0)}, false}),
    [](const ::testing::TestParamInfo<Calendar>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
