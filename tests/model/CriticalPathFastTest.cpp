// The critical path's passes over the index must give every item exactly the
// fields the plain pass gives, on random plans and after random edits.

#include "CriticalPaths.h"
#include "ModelFixture.h"
#include "TimeIntervale.h"

#include <QTimeZone>

#include <algorithm>
#include <random>
#include <tuple>
#include <unordered_map>

namespace {

struct Fields {
    std::optional<double> earlyStart, earlyFinish, lateStart, lateFinish, branchStart, branchFinish;
    qint64 branchStartID = 0, branchFinishID = 0;
    std::optional<qint64> startReserve;
    bool critical = false;
};

Fields fieldsOf(const TaskProtocolMTG& item)
{
    return {item.earlyStartDate(),      item.earlyFinishDate(),      item.lateStartDate(),
            item.lateFinishDate(),      item.branchStartDate(),      item.branchFinishDate(),
            item.branchStartUniqueID(), item.branchFinishUniqueID(), item.startDateTimeReserve(),
            item.isCriticalPath()};
}

void restore(TaskProtocolMTG& item, const Fields& f)
{
    item.setEarlyStartDate(f.earlyStart);
    item.setEarlyFinishDate(f.earlyFinish);
    item.setLateStartDate(f.lateStart);
    item.setLateFinishDate(f.lateFinish);
    item.setBranchStartDate(f.branchStart);
    item.setBranchFinishDate(f.branchFinish);
    item.setBranchStartUniqueID(f.branchStartID);
    item.setBranchFinishUniqueID(f.branchFinishID);
    item.setStartDateTimeReserve(f.startReserve);
}

class CriticalPathFastTest : public ModelTest {
protected:
    std::mt19937 random;
    std::vector<TaskProtocolMTG*> items;
    std::vector<Relation*> links;
    std::vector<qint64> people;
    CVCalendar* bertCalendar = nullptr;
    bool bertShort = false;
    // Links only between items that are not groups.
    bool noGroupLinks = false;

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    CriticalPaths& paths() { return document.projectSettings()->criticalPath(); }

    void enable()
    {
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }

    void addPeople()
    {
        // One person on the project calendar, one working only mornings on
        // Mondays to Wednesdays and 10-16 on Fridays.
        people.push_back(addPerson(QStringLiteral("Anna"))->uniqueID());
        Staff* bert = addPerson(QStringLiteral("Bert"));
        people.push_back(bert->uniqueID());
        CVCalendar* own = nullptr;
        for (CVCalendar* calendar : project->calendarStore().calendars()) {
            if (calendar != standard)
                own = calendar;
        }
        ASSERT_NE(own, nullptr);
        bertCalendar = own;
        for (qint64 day : {2, 3, 4})
            own->addWeekDay(day).setWorkingTimes({TimeIntervale::fromTimes(8, 0, 12, 0)});
        own->addWeekDay(6).setWorkingTimes({TimeIntervale::fromTimes(10, 0, 16, 0)});
        own->refreshWeekIntervals();
        project->makeTimeLines();
    }

    bool related(const TaskProtocolMTG* a, const TaskProtocolMTG* b) const
    {
        const std::vector<qint64> aUp = a->lavelSortedFathers();
        const std::vector<qint64> bUp = b->lavelSortedFathers();
        return std::find(aUp.begin(), aUp.end(), b->uniqueID()) != aUp.end()
            || std::find(bUp.begin(), bUp.end(), a->uniqueID()) != bUp.end();
    }

    // A link from an earlier-made item to a later one, between items of which
    // neither holds the other, of any type, with a lag, a lead or neither,
    // and only where the editor would make it: a link that closes a loop
    // (through the groups' insides too) is refused there and repaired away
    // on opening, so plans never hold one. A loop has no settled dates: each
    // pass would move them on by as far as the time lines reach.
    void addRandomLink()
    {
        for (int tries = 0; tries < 20; ++tries) {
            const int from = pick(static_cast<int>(items.size()) - 1);
            const int to = from + 1 + pick(static_cast<int>(items.size()) - from - 1);
            const ConnectType type = connectTypeFromStored(pick(4));
            static constexpr double lags[] = {0, 0, 3600, -1800, 86400, -7200};
            const double lag = lags[pick(6)];
            if (related(items[from], items[to]) || (noGroupLinks && (items[from]->asGroup() || items[to]->asGroup()))
                || Relation::checkLoopFrom(items[from]->uniqueID(), items[to]->uniqueID(), type, &document))
                continue;
            links.push_back(link(items[from], items[to], type, lag));
            return;
        }
    }

    void buildRandomPlan(int size)
    {
        std::vector<Group*> groups;
        for (int i = 0; i < size; ++i) {
            const int kind = pick(10);
            const qint64 father =
                !groups.empty() && pick(3) != 0 ? groups[pick(static_cast<int>(groups.size()))]->uniqueID() : -1;
            if (kind < 2) {
                groups.push_back(addGroup(QStringLiteral("G%1").arg(i), father));
                items.push_back(groups.back());
            } else if (kind < 4) {
                items.push_back(addMileStone(QStringLiteral("M%1").arg(i), father));
            } else {
                Task* task = addTask(QStringLiteral("T%1").arg(i), father);
                task->duration(3600.0 * (1 + pick(20)));
                if (pick(3) == 0)
                    task->addResourceWithID(people[pick(static_cast<int>(people.size()))]);
                items.push_back(task);
            }
        }
        for (int i = 0; i < size * 3 / 2; ++i)
            addRandomLink();
    }

    void randomEdit()
    {
        switch (pick(8)) {
        case 0:
        case 1: {
            std::vector<Task*> tasks;
            for (TaskProtocolMTG* item : items) {
                if (auto* task = dynamic_cast<Task*>(item))
                    tasks.push_back(task);
            }
            if (!tasks.empty())
                tasks[pick(static_cast<int>(tasks.size()))]->duration(1800.0 * (1 + pick(40)));
            break;
        }
        case 2:
            addRandomLink();
            break;
        case 3:
            if (!links.empty()) {
                const int at = pick(static_cast<int>(links.size()));
                project->removeRelation(links[at]->uniqueID());
                links.erase(links.begin() + at);
            }
            break;
        case 4:
            if (!links.empty())
                links[pick(static_cast<int>(links.size()))]->typeOfRelation(connectTypeFromStored(pick(4)));
            break;
        case 5: {
            // A person's calendar changes: every answer on their lines is new.
            bertShort = !bertShort;
            switchSaturday(*project, *bertCalendar, bertShort);
            break;
        }
        case 6: {
            // A task gets a person: it counts on another line from now on.
            std::vector<Task*> tasks;
            for (TaskProtocolMTG* item : items) {
                if (auto* task = dynamic_cast<Task*>(item))
                    tasks.push_back(task);
            }
            if (!tasks.empty())
                tasks[pick(static_cast<int>(tasks.size()))]->addResourceWithID(people[pick(2)]);
            break;
        }
        default:
            if (!links.empty())
                links[pick(static_cast<int>(links.size()))]->connectionTimeBuffer(pick(2) ? 5400.0 : -3600.0);
            break;
        }
    }

    // Runs the pass on the index from the plan as it is, then the plain pass
    // from the same fields: every item's fields after each.
    struct Passes {
        std::vector<TaskProtocolMTG*> all;
        std::vector<Fields> fast;
    };
    Passes bothPasses()
    {
        Passes passes{paths().allTasksObjects(), {}};
        std::vector<Fields> before;
        for (const TaskProtocolMTG* item : passes.all)
            before.push_back(fieldsOf(*item));
        project->calculatingCriticalPath(false);
        for (std::size_t i = 0; i < passes.all.size(); ++i) {
            passes.fast.push_back(fieldsOf(*passes.all[i]));
            restore(*passes.all[i], before[i]);
        }
        paths().referencePass(project->direction() == Direction::Forward);
        return passes;
    }

    // The items whose fields the two passes gave differently.
    int differingItems()
    {
        const Passes passes = bothPasses();
        int differing = 0;
        for (std::size_t i = 0; i < passes.all.size(); ++i) {
            const Fields plain = fieldsOf(*passes.all[i]);
            const Fields& f = passes.fast[i];
            differing += std::tie(f.earlyStart, f.earlyFinish, f.lateStart, f.lateFinish, f.branchStart,
                                  f.branchFinish, f.branchStartID, f.branchFinishID, f.startReserve, f.critical)
                    != std::tie(plain.earlyStart, plain.earlyFinish, plain.lateStart, plain.lateFinish,
                                plain.branchStart, plain.branchFinish, plain.branchStartID, plain.branchFinishID,
                                plain.startReserve, plain.critical)
                ? 1
                : 0;
        }
        return differing;
    }

    // Compares every item's fields after the two passes.
    void expectSamePass(const char* when)
    {
        SCOPED_TRACE(when);
        const Passes passes = bothPasses();
        const std::vector<TaskProtocolMTG*>& all = passes.all;
        const std::vector<Fields>& fast = passes.fast;
        int critical = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i]->title().toStdString());
            const Fields plain = fieldsOf(*all[i]);
            const Fields& f = fast[i];
            EXPECT_EQ(f.earlyStart, plain.earlyStart);
            EXPECT_EQ(f.earlyFinish, plain.earlyFinish);
            EXPECT_EQ(f.lateStart, plain.lateStart);
            EXPECT_EQ(f.lateFinish, plain.lateFinish);
            EXPECT_EQ(f.branchStart, plain.branchStart);
            EXPECT_EQ(f.branchFinish, plain.branchFinish);
            EXPECT_EQ(f.branchStartID, plain.branchStartID);
            EXPECT_EQ(f.branchFinishID, plain.branchFinishID);
            EXPECT_EQ(f.startReserve, plain.startReserve);
            EXPECT_EQ(f.critical, plain.critical);
            critical += plain.critical ? 1 : 0;
        }
        criticalSeen += critical;
        notCriticalSeen += static_cast<int>(all.size()) - critical;
    }

    // Checks that the index's last visiting order of that direction puts
    // every item after the items its turn reads: its successors forward
    // (predecessors backward), its descendants, and the other ends of its
    // groups' links, wherever the plain order does (items held up by a loop
    // of links come last there, by id). Answers how many reads it checked.
    int expectOrderKeepsReads(bool forward)
    {
        const std::vector<qint64> order = paths().lastVisitingOrder(forward);
        const std::vector<qint64> plain = Project::taskIDsWithTaskObjects(
            forward ? paths().tasksSortByRelationsSuccessors() : paths().tasksSortByRelationsPrerequisite());
        std::vector<qint64> sortedOrder = order;
        std::vector<qint64> sortedPlain = plain;
        std::sort(sortedOrder.begin(), sortedOrder.end());
        std::sort(sortedPlain.begin(), sortedPlain.end());
        EXPECT_EQ(sortedOrder, sortedPlain);
        if (sortedOrder != sortedPlain)
            return 0;
        const auto positions = [](const std::vector<qint64>& ids) {
            std::unordered_map<qint64, std::size_t> position;
            for (std::size_t i = 0; i < ids.size(); ++i)
                position[ids[i]] = i;
            return position;
        };
        const auto position = positions(order);
        const auto plainPosition = positions(plain);
        // The items whose fields an item's turn reads, through its own
        // links or those of a group above it.
        const auto readBy = [&](const TaskProtocolMTG& item) {
            std::vector<qint64> read;
            std::vector<qint64> holders = item.lavelSortedFathers();
            holders.push_back(item.uniqueID());
            for (qint64 holder : holders) {
                for (const Relation* link : links) {
                    if (forward && link->from() == holder)
                        read.push_back(link->to());
                    if (!forward && link->to() == holder)
                        read.push_back(link->from());
                }
            }
            if (const Group* group = item.asGroup()) {
                for (qint64 child : group->allChildrens())
                    read.push_back(child);
            }
            return read;
        };
        int checked = 0;
        for (const TaskProtocolMTG* item : items) {
            for (qint64 read : readBy(*item)) {
                if (plainPosition.at(read) > plainPosition.at(item->uniqueID()))
                    continue;
                SCOPED_TRACE(item->title().toStdString());
                EXPECT_LT(position.at(read), position.at(item->uniqueID()));
                ++checked;
            }
        }
        return checked;
    }

    int criticalSeen = 0;
    int notCriticalSeen = 0;
};

// The seeds the random tests run, 40 unless CORVANE_CRITICAL_PATH_SEEDS asks
// for more (a longer local run). Beyond these, a seed can make a plan whose
// leads run past its end so that no item is ever critical (forward 85, 158
// and 267): the checks that both kinds were seen then fail for the plan, not
// for the pass.
unsigned seedCount()
{
    const QByteArray asked = qgetenv("CORVANE_CRITICAL_PATH_SEEDS");
    bool ok = false;
    const unsigned count = asked.toUInt(&ok);
    return ok && count > 0 ? count : 40u;
}

// A plan per seed, forward and backward, with 25 edits after it.
class CriticalPathFastRandomTest : public CriticalPathFastTest,
                                   public ::testing::WithParamInterface<std::tuple<Direction, unsigned>> {
protected:
    // The seed's random plan in the parameter's direction, passed once and
    // compared.
    void startRandomPlan()
    {
        const auto [direction, seed] = GetParam();
        random.seed(seed);
        if (direction == Direction::Backward) {
            project->setDirection(Direction::Backward);
            project->setEndDate(at(2024, 4, 26, 17));
        }
        addPeople();
        enable();
        buildRandomPlan(20 + pick(30));
        expectSamePass("after building");
    }
};

TEST_P(CriticalPathFastRandomTest, RandomPlansAndEditsGiveThePlainPassFields)
{
    startRandomPlan();
    for (int edit = 0; edit < 25 && !HasFailure(); ++edit) {
        randomEdit();
        expectSamePass("after an edit");
    }
    // The plan had both critical and free items to tell apart.
    EXPECT_GT(criticalSeen, 0);
    EXPECT_GT(notCriticalSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CriticalPathFastRandomTest,
                         ::testing::Combine(::testing::Values(Direction::Forward, Direction::Backward),
                                            ::testing::Range(1u, seedCount() + 1)));

// Links made and taken away, one at a time and several within one change,
// are read into the index at their items (the graph is not read whole
// again), and the passes still give the plain pass's fields, with the
// visiting orders still putting every item after what it reads.
TEST_P(CriticalPathFastRandomTest, LinksMadeAndTakenAwayAreReadAtTheirItems)
{
    startRandomPlan();
    const bool forward = std::get<0>(GetParam()) == Direction::Forward;
    const std::size_t builds = paths().graphReadings().first;
    int ordersChecked = 0;
    for (int edit = 0; edit < 30 && !HasFailure(); ++edit) {
        const int kind = pick(4);
        if (kind == 0 && !links.empty()) {
            const int at = pick(static_cast<int>(links.size()));
            project->removeRelation(links[at]->uniqueID());
            links.erase(links.begin() + at);
        } else if (kind == 1) {
            // Two links made and one taken away before the next pass.
            Project::ChangeScope scope(project);
            addRandomLink();
            addRandomLink();
            if (!links.empty()) {
                project->removeRelation(links.front()->uniqueID());
                links.erase(links.begin());
            }
        } else {
            addRandomLink();
        }
        expectSamePass("after a link was made or taken away");
        ordersChecked += expectOrderKeepsReads(forward);
    }
    EXPECT_EQ(paths().graphReadings().first, builds);
    EXPECT_GT(paths().graphReadings().second, 0u);
    EXPECT_GT(ordersChecked, 0);
    EXPECT_GT(criticalSeen, 0);
    EXPECT_GT(notCriticalSeen, 0);
}

// On plans whose groups carry no links, a pass after an edit that kept the
// plan's ends visits only the items whose fields may change: after
// durations changed, links made, taken away and retyped, lags and leads
// changed, a calendar and people changed, each compared with the plain pass
// over the whole plan.
TEST_P(CriticalPathFastRandomTest, PassesOverWhatChangedGiveThePlainPassFields)
{
    noGroupLinks = true;
    startRandomPlan();
    std::size_t partial = paths().partialPasses();
    std::size_t fewest = paths().allTasksObjects().size();
    for (int edit = 0; edit < 40 && !HasFailure(); ++edit) {
        if (pick(4) == 0 && !links.empty()) {
            const int at = pick(static_cast<int>(links.size()));
            project->removeRelation(links[at]->uniqueID());
            links.erase(links.begin() + at);
        } else {
            randomEdit();
        }
        // The edit's own pass, before the comparison passes again.
        if (paths().partialPasses() != partial) {
            partial = paths().partialPasses();
            fewest = std::min(fewest, paths().lastVisited());
        }
        expectSamePass("after an edit");
        partial = paths().partialPasses();
    }
    // Some edits' passes visited only part of the plan.
    EXPECT_LT(fewest, paths().allTasksObjects().size());
}

// Trusted without reading the items again, the fields kept from the last
// pass leave items with the dates they had before an edit: what the reading
// is for.
TEST_F(CriticalPathFastTest, KeptFieldsTrustedUnreadGoStale)
{
    random.seed(5);
    noGroupLinks = true;
    addPeople();
    enable();
    buildRandomPlan(40);
    project->calculatingCriticalPath(false);
    project->calculatingCriticalPath(false);
    paths().setKeptFieldsCheck(false);
    int differing = 0;
    for (int edit = 0; edit < 40 && differing == 0; ++edit) {
        randomEdit();
        differing += differingItems();
    }
    EXPECT_GT(differing, 0);
}

class CriticalPathFastOrderTest : public CriticalPathFastTest, public ::testing::WithParamInterface<unsigned> { };

TEST_P(CriticalPathFastOrderTest, TheIndexVisitsEveryItemAfterWhatItReads)
{
    // The index walks its own order (a chain at a time); its dates are the
    // plain pass's only if every item comes after the items it reads: its
    // successors forward (predecessors backward), its descendants, and the
    // other ends of its groups' links. Items held up by a loop of links
    // (through groups) come last in both orders, by id; what the plain
    // order keeps, the index's must keep too.
    random.seed(GetParam());
    addPeople();
    buildRandomPlan(40);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        if (forward)
            paths().criticalPathDirectionForward(true);
        else
            paths().criticalPathDirectionBackward(true);
        EXPECT_GT(expectOrderKeepsReads(forward), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CriticalPathFastOrderTest, ::testing::Range(1u, 7u));

TEST_F(CriticalPathFastTest, LinesNoItemCountsOnAreNotKeptNumbered)
{
    // A task handed from person to person counts on a new line each time:
    // the index keeps numbers for the lines in use, not for every line the
    // document ever had, and the dates stay the plain pass's.
    enable();
    std::vector<Staff*> staff;
    for (int i = 0; i < 40; ++i)
        staff.push_back(addPerson(QStringLiteral("P%1").arg(i)));
    Task* first = addTask(QStringLiteral("first"));
    first->duration(8 * 3600.0);
    Task* second = addTask(QStringLiteral("second"));
    second->duration(4 * 3600.0);
    items = {first, second};
    links.push_back(link(first, second, Relation::FS, 0));
    expectSamePass("before any person");
    for (std::size_t i = 0; i < staff.size(); ++i) {
        if (i > 0)
            second->removeResourceWithID(staff[i - 1]->uniqueID());
        second->addResourceWithID(staff[i]->uniqueID());
        expectSamePass("after handing the task on");
        EXPECT_LE(paths().numberedLines(), 2u * 2u + 16u);
    }
}

TEST_F(CriticalPathFastTest, AnItemCountsOnTheLineItNamesNow)
{
    // A task handed from one person to another, and then named onto a line
    // that is built already, so that the time lines stay as they were: the
    // index still has to see that the task counts on the other line, whose
    // working time differs, and not answer its questions as it did on the
    // line it counted on before.
    addPeople();
    enable();
    Task* annas = addTask(QStringLiteral("Anna's"));
    annas->duration(8 * 3600.0);
    annas->addResourceWithID(people[0]);
    Task* berts = addTask(QStringLiteral("Bert's"));
    berts->duration(3 * 3600.0);
    berts->addResourceWithID(people[1]);
    Task* handed = addTask(QStringLiteral("handed"));
    handed->duration(5 * 3600.0);
    handed->addResourceWithID(people[0]);
    Task* after = addTask(QStringLiteral("after"));
    after->duration(8 * 3600.0);
    Task* last = addTask(QStringLiteral("last"));
    last->duration(40 * 3600.0);
    items = {annas, berts, handed, after, last};
    links.push_back(link(annas, handed, Relation::FS, 0));
    links.push_back(link(handed, after, Relation::FS, 0));
    links.push_back(link(berts, last, Relation::SS, 0));
    expectSamePass("on Anna's line");
    for (int round = 0; round < 2 && !HasFailure(); ++round) {
        handed->removeResourceWithID(people[round % 2]);
        handed->addResourceWithID(people[(round + 1) % 2]);
        expectSamePass(round % 2 == 0 ? "handed to Bert" : "handed back to Anna");
    }
    const QString annasLine = *annas->effortLineID();
    const QString bertsLine = *berts->effortLineID();
    ASSERT_NE(annasLine, bertsLine);
    const quint64 changes = project->timeLines()->changeCount();
    for (int round = 0; round < 4 && !HasFailure(); ++round) {
        handed->setEffortLineID(round % 2 == 0 ? bertsLine : annasLine);
        expectSamePass(round % 2 == 0 ? "named onto Bert's line" : "named onto Anna's line");
    }
    EXPECT_EQ(project->timeLines()->changeCount(), changes);
}

TEST_F(CriticalPathFastTest, LineNumbersStayRightWhenItemsShiftInTheIndex)
{
    // Three tasks of no one's, then tasks as long as each other on Anna's
    // and Bert's lines in turn, so that each asks the same questions on its
    // own line. Each task of no one's taken out moves every later task a
    // place down in the index, onto a place a task of the other line held,
    // while the time lines stay as they were: the numbers the index kept for
    // its places have to follow the lines the tasks name now, or a task gets
    // the answers given on the other line.
    addPeople();
    enable();
    std::vector<Task*> nobodys;
    for (int i = 0; i < 3; ++i) {
        nobodys.push_back(addTask(QStringLiteral("N%1").arg(i)));
        nobodys.back()->duration(3600.0);
    }
    for (int i = 0; i < 8; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i));
        task->duration(6 * 3600.0);
        task->addResourceWithID(people[i % 2]);
        items.push_back(task);
    }
    Task* last = addTask(QStringLiteral("last"));
    last->duration(80 * 3600.0);
    expectSamePass("on two lines in turn");
    const quint64 changes = project->timeLines()->changeCount();
    for (Task* gone : nobodys) {
        project->removeTask(gone->uniqueID());
        expectSamePass("after a task of no one's went");
        if (HasFailure())
            break;
    }
    EXPECT_EQ(project->timeLines()->changeCount(), changes);
}

TEST_F(CriticalPathFastTest, APlanWithFewItemsLeftOfManyIsReadInIDOrder)
{
    // Most of many items taken out again: the ids left lie far apart, and
    // the index reads the items sorted by id instead of one id after another.
    addPeople();
    std::vector<TaskProtocolMTG*> made;
    for (int i = 0; i < 1200; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i));
        task->duration(3600.0 * (1 + i % 7));
        if (i % 3 == 0)
            task->addResourceWithID(people[1]);
        made.push_back(task);
    }
    for (int i = 0; i < 1200; ++i) {
        if (i % 400 >= 3)
            project->removeTask(made[i]->uniqueID());
        else
            items.push_back(made[i]);
    }
    ASSERT_EQ(items.size(), 9u);
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        links.push_back(link(items[i], items[i + 1], connectTypeFromStored(static_cast<int>(i / 2) % 4), 1800.0));
    enable();
    expectSamePass("with the ids far apart");
    links.push_back(link(items[1], items[8], Relation::FS, 0));
    expectSamePass("after a link");
}

TEST_F(CriticalPathFastTest, ADocumentsNewProjectIsReadAfresh)
{
    // The settings, and so the index, outlive the project they were used
    // on: a project made anew (as opening a file makes one) is not taken
    // for the old one, even where it takes the old one's place in memory.
    // The same plan each time gives each project the same count of changes.
    random.seed(3);
    addPeople();
    enable();
    buildRandomPlan(30);
    expectSamePass("on the first project");
    for (int round = 0; round < 4; ++round) {
        SetUp();
        items.clear();
        links.clear();
        people.clear();
        random.seed(3);
        addPeople();
        buildRandomPlan(30);
        expectSamePass("on a new project");
    }
}

} // namespace

TEST_F(CriticalPathFastTest, ADateHelperInAnotherZoneReadsTheLinesAfresh)
{
    // Which day a piece's ends fall on is read under the date helper's zone:
    // read in another zone, the lines' day records may place a date
    // otherwise than a search by date, and the engine's answers must hold.
    struct ZoneBack {
        ~ZoneBack() { DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English)); }
    } zoneBack;
    enable();
    Task* previous = nullptr;
    for (int i = 0; i < 12; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i));
        task->duration(3600.0 * (3 + i % 7));
        if (previous)
            links.push_back(link(previous, task, Relation::FS, i % 3 == 0 ? 1800.0 : 0.0));
        items.push_back(task);
        previous = task;
    }
    expectSamePass("in the first zone");
    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "Europe/Berlin"}) {
        DateHelper::configure(QTimeZone(zone), QLocale(QLocale::English));
        static_cast<Task*>(items.front())->duration(items.front()->duration() + 3600.0);
        expectSamePass(zone);
    }
}
