#include "ModelFixture.h"
#include "TaskOrderings.h"

#include <map>
#include <random>
#include <set>

// Random plans re-dated whole, twice over: once by the walk that leaves the
// items it has not reached to their turn (passing each item on without a
// work list), once re-dating every item again at each change before it.
// Groups, milestones, links of every type with leads and lags either way
// through the outline, days off in the plan's calendar and in people's own
// calendars, forward and backward: every stored value stays the same.

namespace {

class RandomPlan {
public:
    explicit RandomPlan(unsigned seed)
    {
        standard = makeStandardProject(document);
        project = document.project();
        std::mt19937 random(seed);
        const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        for (int day : {6, 13, 19})
            standard->addException(at(day), at(day)).setIsDayWorking(false);
        for (int k = 0; k < 2; ++k) {
            const qint64 id = project->resourceCurID();
            project->setResourceCurID(id + 1);
            auto person = std::make_unique<Staff>(&document, id, QStringLiteral("Person %1").arg(k + 1));
            person->setUnit(k == 0 ? 100 : 50);
            Staff* stored = person.get();
            project->addResourcesObject(std::move(person));
            auto own = CVCalendar::initWithResource(*stored, &document);
            own->addException(at(5 + 3 * k), at(5 + 3 * k)).setIsDayWorking(false);
            own->addException(at(12 + k), at(12 + k)).setIsDayWorking(false);
            stored->setCalendarID(own->uniqueID());
            project->calendarStore().addCalendar(std::move(own));
            people.push_back(id);
        }
        project->makeTimeLines();

        std::vector<TaskProtocolMTG*> items;
        std::vector<qint64> groups;
        for (int k = 0; k < 40; ++k) {
            const qint64 father = !groups.empty() && pick(3) != 0 ? groups[pick(static_cast<int>(groups.size()))] : -1;
            const int kind = pick(10);
            TaskProtocolMTG* made = nullptr;
            if (kind == 0) {
                made = project->addTasksObject(Group::initWithDefaultsAndTitle(QStringLiteral("Group"), -1, father, &document));
                groups.push_back(made->uniqueID());
            } else if (kind == 1) {
                made = project->addTasksObject(
                    MileStone::initWithDefaultsAndTitle(QStringLiteral("Milestone"), -1, father, &document));
            } else {
                made = project->addTasksObject(Task::initWithDefaultsAndTitle(QStringLiteral("Task"), -1, father, &document));
            }
            if (father >= 0)
                made->father(father);
            if (auto* task = TaskProtocolMTG::asTask(made)) {
                task->duration((1 + pick(24)) * 3600.0);
                if (pick(3) == 0)
                    task->addResourceWithID(people[pick(2)]);
            }
            items.push_back(made);
        }
        static const double lags[] = {-2 * 3600.0, 0.0, 0.0, 3 * 3600.0, 8 * 3600.0, -8 * 3600.0};
        for (int k = 0; k < 45; ++k) {
            TaskProtocolMTG* from = items[pick(static_cast<int>(items.size()))];
            TaskProtocolMTG* to = items[pick(static_cast<int>(items.size()))];
            if (from == to)
                continue;
            Relation::createDefaultFrom(from->uniqueID(), to->uniqueID(), static_cast<ConnectType>(pick(4)),
                                        lags[pick(6)], &document);
        }
        project->formWBSStrings();
    }

    static double at(int day, int hour = 0) { return DateHelper::dateFrom(2024, 3, day, hour); }

    InMemoryDocument document;
    Project* project = nullptr;
    CVCalendar* standard = nullptr;
    std::vector<qint64> people;
};

} // namespace

TEST(WholePlanWalkTest, LeavingUnreachedItemsToTheWalkPlacesEveryItemAsReDatingThemAtEveryChange)
{
    int differentPlans = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomPlan plan(seed);
        RandomPlan twin(seed);
        ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << "the same plan made twice";
        const auto both = [&](const char* what, const std::function<void(Project&)>& change) {
            change(*plan.project);
            twin.project->setWholePlanShortcut(false);
            change(*twin.project);
            twin.project->setWholePlanShortcut(true);
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << what;
        };
        const auto before = plan.project->archiveData();
        both("re-dated", [](Project& p) { p.refreshAllTasks(); });
        const double start = *plan.project->startDate();
        both("the start a week on", [&](Project& p) { p.startDate(start + 7 * 86400.0); });
        both("the start back", [&](Project& p) { p.startDate(start); });
        both("the start a day and a half on", [&](Project& p) { p.startDate(start + 86400.0 + 4 * 3600.0); });
        both("turned backward", [](Project& p) { p.direction(Direction::Backward); });
        const double end = *plan.project->endDate();
        both("the end a week on", [&](Project& p) { p.endDate(end + 7 * 86400.0); });
        both("the end two days back", [&](Project& p) { p.endDate(end - 2 * 86400.0); });
        both("turned forward", [](Project& p) { p.direction(Direction::Forward); });
        if (!(plan.project->archiveData() == before))
            ++differentPlans;
    }
    // The edits moved the plans: the comparison is over dates that changed.
    EXPECT_GT(differentPlans, 30);
}

// An observer told of a link in the middle of a whole-plan walk may edit the
// plan: what that edit passes on is passed on in full, with the walk's
// shortcut as without it, even when it comes at the walk's last item.
TEST(WholePlanWalkTest, AnEditMadeWhileTheWalkTellsOfALinkIsPassedOnInFull)
{
    int edited = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomPlan plan(seed);
        RandomPlan twin(seed);
        twin.project->setWholePlanShortcut(false);
        struct Editor {
            Project* project = nullptr;
            qint64 lastFrom = -1;
            Task* first = nullptr;
            bool done = false;
        };
        std::vector<Editor> editors;
        for (Project* project : {plan.project, twin.project}) {
            Editor editor;
            editor.project = project;
            // The walk goes in outline order: the last item that leads on
            // anywhere, and the first task that leads on to a task.
            for (TaskProtocolMTG* item : TaskOrderings(*project).tasksSortedByWBS(project->items())) {
                for (qint64 linkID : item->relations()) {
                    const Relation* link = project->relation(linkID);
                    if (!link || link->from() != item->uniqueID())
                        continue;
                    if (!TaskProtocolMTG::asGroup(item))
                        editor.lastFrom = item->uniqueID();
                    if (!editor.first && TaskProtocolMTG::asTask(item)
                        && TaskProtocolMTG::asTask(project->taskFromIDInt(link->to())))
                        editor.first = TaskProtocolMTG::asTask(item);
                }
            }
            editors.push_back(editor);
        }
        if (!editors[0].first || editors[0].lastFrom < 0)
            continue;
        int seen = 0;
        auto token = NotificationCenter::defaultCenter().addObserver(
            Notifications::ChangeRelation, &editors, [&](const Notification& n) {
                for (Editor& editor : editors) {
                    if (n.document() != editor.project->document() || editor.done)
                        continue;
                    const Relation* link = editor.project->relation(n.object().toLongLong());
                    if (!link || link->from() != editor.lastFrom)
                        continue;
                    editor.done = true;
                    ++seen;
                    editor.first->duration(editor.first->duration() + 5 * 3600.0);
                }
            });
        // A new start moves every item, so each tells of its links.
        const double start = *plan.project->startDate() + 7 * 86400.0;
        plan.project->startDate(start);
        twin.project->startDate(start);
        token.reset();
        if (seen == 2)
            ++edited;
        ASSERT_EQ(seen % 2, 0) << "both plans or neither were edited";
        EXPECT_TRUE(plan.project->archiveData() == twin.project->archiveData());
    }
    EXPECT_GT(edited, 10);
}

// Groups keep the links among their children from one roll-up to the next.
// Random plans edited between whole re-dates (links made, dropped, retyped
// and given other lags, durations changed, the direction turned) place every
// item as twins that read those links anew at each roll-up.
TEST(WholePlanWalkTest, GroupsKeepingTheLinksAmongTheirChildrenDateAsReadingThemAnew)
{
    static const double lags[] = {-3 * 3600.0, 0.0, 2 * 3600.0, 9 * 3600.0};
    int movedByEdits = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomPlan plan(seed);
        RandomPlan twin(seed);
        twin.project->setInnerLayoutsKept(false);
        std::mt19937 random(seed * 7919u);
        const auto pick = [&](std::size_t below) { return static_cast<std::size_t>(random() % below); };
        for (int step = 0; step < 14; ++step) {
            std::vector<qint64> items;
            for (const TaskProtocolMTG* item : plan.project->items())
                items.push_back(item->uniqueID());
            std::sort(items.begin(), items.end());
            std::vector<qint64> links;
            for (const auto& [id, link] : plan.project->relations())
                links.push_back(id);
            const int op = static_cast<int>(pick(6));
            const qint64 item = items[pick(items.size())];
            const qint64 other = items[pick(items.size())];
            const qint64 link = links.empty() ? -1 : links[pick(links.size())];
            const auto type = static_cast<ConnectType>(pick(4));
            const double lag = lags[pick(4)];
            const double hours = static_cast<double>(1 + pick(30));
            const std::string what = "step " + std::to_string(step) + ", edit " + std::to_string(op);
            const auto before = plan.project->archiveData();
            for (RandomPlan* each : {&plan, &twin}) {
                Project& p = *each->project;
                switch (op) {
                case 0:
                    if (item != other)
                        Relation::createDefaultFrom(item, other, type, lag, &each->document);
                    break;
                case 1:
                    if (link >= 0)
                        p.removeRelation(link);
                    break;
                case 2:
                    if (Relation* found = link >= 0 ? p.relation(link) : nullptr)
                        found->typeOfRelation(type);
                    break;
                case 3:
                    if (Relation* found = link >= 0 ? p.relation(link) : nullptr)
                        found->connectionTimeBuffer(lag);
                    break;
                case 4:
                    if (auto* task = TaskProtocolMTG::asTask(p.taskFromIDInt(item)))
                        task->duration(hours * 3600.0);
                    break;
                default:
                    p.direction(p.direction() == Direction::Forward ? Direction::Backward : Direction::Forward);
                    break;
                }
            }
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << what;
            if (!(plan.project->archiveData() == before))
                ++movedByEdits;
            // Then the whole plan, every group rolled up with what it kept.
            for (RandomPlan* each : {&plan, &twin}) {
                Project& p = *each->project;
                if (p.direction() == Direction::Forward)
                    p.startDate(*p.startDate() + 86400.0);
                else
                    p.endDate(*p.endDate() - 86400.0);
            }
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << what << ", re-dated whole";
        }
    }
    EXPECT_GT(movedByEdits, 300);
}

// The whole-plan re-date keeps its outline order from one re-date to the
// next. Random plans with rows in outline order are edited between whole
// re-dates (rows moved up, down and elsewhere, indented, outdented, items
// added and deleted, two rows swapped out of outline order, numbers written
// anew, durations and links changed): each re-date walks the items in the
// order a fresh sort gives, told by the order of the items' change
// notifications, and places them as twins that sort anew at every re-date.
TEST(WholePlanWalkTest, AKeptOrderWalksAndPlacesAsSortingTheOutlineAnew)
{
    int taken = 0;
    int madeAnew = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomPlan plan(seed);
        RandomPlan twin(seed);
        twin.project->wholePlanOrder().setKept(false);
        for (RandomPlan* each : {&plan, &twin}) {
            // Rows as the outline lists the items, as a plan edited row by row has them.
            std::vector<TaskProtocolMTG*> ordered =
                TaskOrderings(*each->project).tasksSortedByWBS(each->project->items());
            for (std::size_t row = 0; row < ordered.size(); ++row)
                ordered[row]->setCurentPosition(static_cast<qint64>(row));
        }
        std::mt19937 random(seed * 104729u);
        const auto pick = [&](std::size_t below) { return static_cast<std::size_t>(random() % below); };
        std::map<const DocumentIdentity*, std::vector<qint64>> told;
        auto token = NotificationCenter::defaultCenter().addObserver(Notifications::ChangeTask, &told,
                                                                     [&](const Notification& n) {
            told[n.document()].push_back(n.object().toLongLong());
        });
        for (int step = 0; step < 16; ++step) {
            std::vector<qint64> rows;
            for (const TaskProtocolMTG* item :
                 TaskOrderings(*plan.project).tasksSortedByPosition(plan.project->items()))
                rows.push_back(item->uniqueID());
            ASSERT_FALSE(rows.empty());
            const std::size_t at = pick(rows.size());
            const qint64 item = rows[at];
            const qint64 other = rows[pick(rows.size())];
            const std::vector<qint64> some(rows.begin() + static_cast<std::ptrdiff_t>(at),
                                           rows.begin()
                                               + static_cast<std::ptrdiff_t>(std::min(rows.size(), at + 1 + pick(3))));
            const int op = static_cast<int>(pick(15));
            std::vector<qint64> groups;
            for (qint64 id : rows) {
                if (TaskProtocolMTG::asGroup(plan.project->taskFromIDInt(id)))
                    groups.push_back(id);
            }
            const qint64 group = groups.empty() || pick(4) == 0 ? -1 : groups[pick(groups.size())];
            for (RandomPlan* each : {&plan, &twin}) {
                Project& p = *each->project;
                each->document.projectOrganizer()->selectedTaskID = some;
                switch (op) {
                case 0:
                    p.moveTasksRight(some);
                    break;
                case 1:
                    p.moveTasksLeft(some);
                    break;
                case 2:
                    p.generateBlocks(some);
                    p.moveTasksUp();
                    break;
                case 3:
                    p.generateBlocks(some);
                    p.moveTasksDown();
                    break;
                case 4:
                    if (other != item)
                        p.moveTasks(std::set<qint64>{item}, other, (step & 1) != 0);
                    break;
                case 5:
                    p.addNewTask(step % 3 == 0 ? TaskType::MileStone : TaskType::Task, item);
                    break;
                case 6:
                    if (rows.size() > 8)
                        p.removeTasks(some);
                    break;
                case 7: {
                    // Two rows swapped, numbers kept: rows out of outline order.
                    TaskProtocolMTG* first = p.taskFromIDInt(item);
                    TaskProtocolMTG* second = p.taskFromIDInt(other);
                    const qint64 row = first->curentPosition();
                    first->setCurentPosition(second->curentPosition());
                    second->setCurentPosition(row);
                    break;
                }
                case 8:
                    p.formWBSStrings();
                    break;
                case 11:
                    // Another parent, numbers and rows as they were.
                    if (!TaskProtocolMTG::asGroup(p.taskFromIDInt(item)))
                        p.taskFromIDInt(item)->father(group);
                    break;
                case 12: {
                    // A task stored last, numbered like none before it.
                    TaskProtocolMTG* made = p.addTasksObject(
                        Task::initWithDefaultsAndTitle(QStringLiteral("Stored"), -1, group, &each->document));
                    if (group >= 0)
                        made->father(group);
                    break;
                }
                case 13:
                    // One item deleted and one added: as many items as before.
                    if (rows.size() > 8 && item != other && !TaskProtocolMTG::asGroup(p.taskFromIDInt(item))) {
                        p.removeTasks({item});
                        p.addNewTask(TaskType::Task, other);
                    }
                    break;
                case 14: {
                    // Other kinds of item in its place, one after another under
                    // its id and number, an empty group among them: a freed
                    // object's address may come back for the next kind.
                    const Group* group = TaskProtocolMTG::asGroup(p.taskFromIDInt(item));
                    if (group && !group->allChildrens().empty())
                        break;
                    static constexpr TaskType kinds[] = {TaskType::Task, TaskType::MileStone, TaskType::Group};
                    for (int turn = 0; turn < 3; ++turn)
                        p.transformTask(item, kinds[(step + op + turn) % 3]);
                    break;
                }
                case 9:
                    if (auto* task = TaskProtocolMTG::asTask(p.taskFromIDInt(item)))
                        task->duration((2 + static_cast<double>(step)) * 3600.0);
                    break;
                default:
                    if (item != other)
                        Relation::createDefaultFrom(item, other, static_cast<ConnectType>(step % 4),
                                                    (step % 3 - 1) * 3600.0, &each->document);
                    break;
                }
            }
            const std::string what = "step " + std::to_string(step) + ", edit " + std::to_string(op);
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << what;
            // Then the whole plan, in both directions now and then.
            told.clear();
            for (RandomPlan* each : {&plan, &twin}) {
                Project& p = *each->project;
                if (step % 5 == 4)
                    p.direction(p.direction() == Direction::Forward ? Direction::Backward : Direction::Forward);
                else if (p.direction() == Direction::Forward)
                    p.startDate(*p.startDate() + (step % 2 ? -1.0 : 2.0) * 86400.0);
                else
                    p.endDate(*p.endDate() + (step % 2 ? 1.0 : -2.0) * 86400.0);
            }
            (plan.project->wholePlanOrder().lastTaken() ? taken : madeAnew) += 1;
            EXPECT_FALSE(twin.project->wholePlanOrder().lastTaken());
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData()) << what << ", re-dated whole";
            ASSERT_EQ(told[plan.project->document()], told[twin.project->document()]) << what << ", the walk's order";
        }
    }
    // Both the kept order and one made anew walked plans, many times each.
    EXPECT_GT(taken, 60);
    EXPECT_GT(madeAnew, 60);
}

// An item replaced since the last walk (another kind in its place, and back)
// makes the order anew, even where the last object's freed memory came back
// for the new one at the same address under the same id and number.
TEST(WholePlanWalkTest, AnItemReplacedSinceTheLastWalkHasItsOrderMadeAnew)
{
    RandomPlan plan(3);
    Project& p = *plan.project;
    ASSERT_EQ(p.direction(), Direction::Forward);
    const auto walk = [&p](double days) { p.startDate(*p.startDate() + days * 86400.0); };
    walk(1);
    walk(-1);
    ASSERT_TRUE(p.wholePlanOrder().lastTaken());
    qint64 leaf = -1;
    for (const TaskProtocolMTG* item : p.items())
        if (TaskProtocolMTG::asTask(item))
            leaf = item->uniqueID();
    ASSERT_GE(leaf, 0);
    const TaskProtocolMTG* before = p.taskFromIDInt(leaf);
    p.transformTask(leaf, TaskType::MileStone);
    p.transformTask(leaf, TaskType::Task);
    walk(1);
    EXPECT_FALSE(p.wholePlanOrder().lastTaken()) << (p.taskFromIDInt(leaf) == before ? "same address" : "new address");
    walk(-1);
    EXPECT_TRUE(p.wholePlanOrder().lastTaken());
}
