/*
 * Builds whole plans of nested groups, tasks, milestones and links, re-dates them by one edit and
 * checks the placement of their items. Every test runs once per direction. The main path is begin,
 * which sets direction and bounds, then the building helpers, then apply, expectMirrorRules and
 * expectSettled. The helpers enter what they make in items and links, and the checks walk through
 * those two, so they must match the project's current plan. The later tests use fixed plans with
 * dates worked out by hand.
 */
#include "ModelFixture.h"

#include "CriticalPaths.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

// Forward and backward scheduling are mirror images: forward every item starts
// as early as its parent and links allow, backward every item ends as late as
// they allow, at any depth of groups, whichever edit re-dated the plan.

namespace {

constexpr double Hour = 3600;

// A date as the planner shows it, for the messages of failed checks.
std::string when(std::optional<double> date)
{
    if (!date)
        return "none";
    // Gives month, day and time, such as "03-11 08:00", which fits the buffer with room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", DateHelper::localDate(*date).month(),
                  DateHelper::localDate(*date).day(), DateHelper::hour(*date), DateHelper::minute(*date));
    return text;
}

std::string describe(const std::map<QString, TaskProtocolMTG*>& items)
{
    // The map sorts by title and not by outline, so I10 is listed before I2. The id after # and
    // the parent's id after "in" let a reader rebuild the tree.
    std::string text;
    for (const auto& [title, item] : items)
        text += title.toStdString() + "#" + std::to_string(item->uniqueID()) + " in " + std::to_string(item->father())
            + " " + when(item->startDate()) + ".." + when(item->endDate()) + "; ";
    return text;
}

// The random test prints an edit as its number, counted from 0 in this order, so "edit 2" in a
// message means SwitchDirection.
enum class Edit { MoveBound, MoveBoundBack, SwitchDirection, ReapplyCalendar };

// The members are public because the plan shapes are lambdas that receive the fixture by
// reference; protected members could not be reached through it.
class ScheduleDirectionTest : public ModelTest, public ::testing::WithParamInterface<Direction> {
public:
    Direction direction() const { return GetParam(); }
    bool backward() const { return direction() == Direction::Backward; }
    Direction reversed() const { return backward() ? Direction::Forward : Direction::Backward; }

    // The plan's first start and its deadline before and after the edit.
    static double firstStart() { return at(2024, 3, 4, 8); }
    // A week after the first start. The deadline moves from Friday the 22nd to Tuesday the 26th,
    // which is two working days because of the weekend.
    static double movedStart() { return at(2024, 3, 11, 8); }
    static double deadline() { return at(2024, 3, 22, 17); }
    static double movedDeadline() { return at(2024, 3, 26, 17); }

    // Keyed by title, so titles must differ within a plan; a repeated one would drop the earlier
    // item from the checks. The pointers belong to the current plan, and both containers have to
    // be cleared when SetUp starts another.
    std::map<QString, TaskProtocolMTG*> items;
    std::vector<Relation*> links;

    Task* task(const QString& title, double hours, TaskProtocolMTG* parent = nullptr)
    {
        Task* made = addTask(title, parent ? parent->uniqueID() : -1);
        made->duration(hours * Hour);
        items[title] = made;
        return made;
    }
    Group* group(const QString& title, TaskProtocolMTG* parent = nullptr)
    {
        Group* made = addGroup(title, parent ? parent->uniqueID() : -1);
        items[title] = made;
        return made;
    }
    MileStone* milestone(const QString& title, TaskProtocolMTG* parent = nullptr)
    {
        MileStone* made = addMileStone(title, parent ? parent->uniqueID() : -1);
        items[title] = made;
        return made;
    }
    void chain(const QString& from, const QString& to, ConnectType type = Relation::FS, double lagHours = 0)
    {
        // Both ends must have been built before, since at throws for an unknown title.
        links.push_back(link(items.at(from), items.at(to), type, lagHours * Hour));
    }

    // Builds a plan scheduled in `builtIn` against its start or its deadline.
    void begin(Direction builtIn)
    {
        // Has to run before items are added, so that they are placed by this direction and these
        // bounds.
        project->setDirection(builtIn);
        project->setStartDate(firstStart());
        project->setEndDate(deadline());
    }

    // Re-dates the plan by one edit into this test's direction.
    void apply(Edit edit)
    {
        switch (edit) {
        case Edit::MoveBound:
            if (backward())
                project->endDate(movedDeadline());
            else
                project->startDate(movedStart());
            break;
        case Edit::MoveBoundBack:
            // Past the final bound first, then back to it.
            if (backward()) {
                // Overshoots to Thursday 28 March and then returns, so items have to come back as
                // well as go out. Forward the same is done with Monday the 18th and the 11th.
                project->endDate(movedDeadline() + 2 * 86400.0);
                project->endDate(movedDeadline());
            } else {
                project->startDate(movedStart() + 7 * 86400.0);
                project->startDate(movedStart());
            }
            break;
        case Edit::SwitchDirection:
            if (backward())
                project->setEndDate(movedDeadline());
            else
                project->setStartDate(movedStart());
            // The new bound is set first and the switch of direction does the re-dating, so the
            // items move against the final bound at once. The plan must have been built in the
            // other direction for this to be a change.
            project->direction(direction());
            break;
        case Edit::ReapplyCalendar:
            if (backward())
                project->setEndDate(movedDeadline());
            else
                project->setStartDate(movedStart());
            // No date edit is made in this case; re-applying the calendar has to bring the items
            // to the bound set above.
            project->calendarsWasChanged({standard});
            break;
        }
    }

    std::map<QString, std::pair<std::optional<double>, std::optional<double>>> snapshot() const
    {
        std::map<QString, std::pair<std::optional<double>, std::optional<double>>> dates;
        for (const auto& [title, item] : items)
            dates[title] = {item->startDate(), item->endDate()};
        return dates;
    }

    // What every plan satisfies after any edit, in either direction.
    void expectMirrorRules()
    {
        // Collected over all items in the loop and compared with the plan's own dates after it.
        std::optional<double> earliest;
        std::optional<double> latest;
        for (const auto& [title, item] : items) {
            SCOPED_TRACE(title.toStdString());
            // A failure here leaves only this function, not the test that called it. The rules
            // below read these dates without a further check.
            ASSERT_TRUE(item->startDate() && item->endDate());
            if (!earliest || *item->startDate() < *earliest)
                earliest = item->startDate();
            if (!latest || *item->endDate() > *latest)
                latest = item->endDate();
            if (auto* g = dynamic_cast<Group*>(item)) {
                // A group encloses exactly what it holds.
                EXPECT_EQ(g->startDate(), g->erliestStartDateOfChildrens().first);
                EXPECT_EQ(g->endDate(), g->latestEndDateOfChildrens().first);
            } else if (item->kind() == TaskType::MileStone) {
                // Milestones follow the start rule in both directions, so this branch must come
                // before the one that asks for backward.
                EXPECT_EQ(item->startDate(), item->minStartDate());
            } else if (backward()) {
                // As late as the parents and the successors allow.
                EXPECT_EQ(item->endDate(), item->maxEndDate())
                    << when(item->endDate()) << " not " << when(item->maxEndDate());
            } else {
                // Equality is needed here, not just a lower limit: an item that starts later than
                // it has to breaks the rule as well.
                EXPECT_EQ(item->startDate(), item->minStartDate())
                    << when(item->startDate()) << " not " << when(item->minStartDate());
            }
        }
        if (backward()) {
            EXPECT_EQ(latest, movedDeadline()) << "the latest item ends at the deadline";
            EXPECT_EQ(project->startDate(), earliest) << "the plan starts with its earliest item";
        } else {
            EXPECT_EQ(earliest, movedStart()) << "the earliest item starts with the plan";
            // Brings the plan's end up to date before it is compared with the latest item.
            project->reloadDates();
            EXPECT_EQ(project->endDate(), latest) << "the plan ends with its latest item";
        }
        // Links are checked as limits and not as exact dates, because a parent, the plan's bound
        // or another link may hold the item further away than this link asks.
        for (Relation* l : links) {
            SCOPED_TRACE(l->stringKey().toStdString());
            TaskProtocolMTG* from = project->taskFromID(l->from());
            // A milestone is held by its date, which the start rule gives.
            if (backward() && from->kind() == TaskType::MileStone)
                EXPECT_LE(*from->startDate(), *l->calculateFromTaskStartDate())
                    << when(from->startDate()) << " after " << when(l->calculateFromTaskStartDate());
            else if (backward())
                EXPECT_LE(*from->endDate(), *l->calculateFromTaskEndDate())
                    << when(from->endDate()) << " after " << when(l->calculateFromTaskEndDate());
            else
                EXPECT_GE(*project->taskFromID(l->to())->startDate(), *l->calculateToTaskStartDate())
                    << when(project->taskFromID(l->to())->startDate()) << " before "
                    << when(l->calculateToTaskStartDate());
            // A link that places its dependent end by the other end holds
            // that end, a group's (its children's span) as well as a task's;
            // no working time lies between a date and one that equals it.
            if (const std::optional<double> end = l->demandedToTaskEndDate()) {
                TaskProtocolMTG* to = project->taskFromID(l->to());
                // An end on Monday 17:00 against a demanded Tuesday 08:00 gives 0 and passes,
                // while Monday 16:00 gives 3600 and fails.
                EXPECT_LE(project->timeLines()->workSeconds(to, to->endDate(), end), 0)
                    << when(to->endDate()) << " before " << when(end);
            }
            if (const std::optional<double> start = l->demandedFromTaskStartDate())
                EXPECT_LE(project->timeLines()->workSeconds(from, start, from->startDate()), 0)
                    << when(from->startDate()) << " after " << when(start);
        }
    }

    void expectSettled()
    {
        // Both comparisons use this one snapshot, so a drift in the first re-dating can't become
        // the reference for the second.
        const auto before = snapshot();
        project->calendarsWasChanged({standard});
        EXPECT_EQ(snapshot(), before) << "re-applying the calendar moves nothing";
        project->refreshAllTasks();
        EXPECT_EQ(snapshot(), before) << "re-dating the whole plan again moves nothing";
    }
};

// A plan to build and the text that names it in failure messages. The builder is run anew for
// every round, so it must work on an empty plan.
struct Shape {
    const char* label;
    std::function<void(ScheduleDirectionTest&)> build;
};

} // namespace

// Five shapes times four edits give twenty plans for each direction. The dates worked out beside
// the shapes are for the forward plan that starts on Monday 11 March.
TEST_P(ScheduleDirectionTest, EveryPlanShapeIsPlacedAgainstItsBoundAfterEveryEdit)
{
    const Shape shapes[] = {
        {"a chain in a group beside a top-level task",
         [](ScheduleDirectionTest& t) {
             Group* g = t.group(QStringLiteral("G"));
             t.task(QStringLiteral("A"), 8, g);
             t.task(QStringLiteral("B"), 16, g);
             t.task(QStringLiteral("T"), 4);
             // A fills Monday and B runs from Tuesday to Wednesday 17:00, which is also the span's
             // end for G. Backward B takes the 25th and 26th and A the Friday before, while T ends
             // with B.
             t.chain(QStringLiteral("A"), QStringLiteral("B"));
         }},
        {"groups nested three deep",
         [](ScheduleDirectionTest& t) {
             Group* g1 = t.group(QStringLiteral("G1"));
             Group* g2 = t.group(QStringLiteral("G2"), g1);
             Group* g3 = t.group(QStringLiteral("G3"), g2);
             t.task(QStringLiteral("A"), 8, g3);
             t.task(QStringLiteral("B"), 12, g2);
             t.task(QStringLiteral("C"), 4, g1);
             t.task(QStringLiteral("D"), 6, g3);
             // A pinned task stays where it was made while it lies inside the plan.
             t.task(QStringLiteral("Pinned"), 8, g2)->setIsStartDateConstant(true);
             t.chain(QStringLiteral("A"), QStringLiteral("B"), Relation::SS, 2);
             // B starts two hours after A, on Monday 10:00, and its twelve hours end on Tuesday
             // 15:00. Eight hours later C must end, on Wednesday 15:00, so it starts at 10:00 that
             // day.
             t.chain(QStringLiteral("B"), QStringLiteral("C"), Relation::FF, 8);
         }},
        {"links into and out of groups",
         [](ScheduleDirectionTest& t) {
             t.task(QStringLiteral("X"), 8);
             Group* g = t.group(QStringLiteral("G"));
             t.task(QStringLiteral("A"), 8, g);
             Group* h = t.group(QStringLiteral("H"), g);
             t.task(QStringLiteral("B"), 16, h);
             t.milestone(QStringLiteral("M"), h);
             t.task(QStringLiteral("Y"), 8);
             // X fills Monday and the lag ends on Tuesday at noon, so G and A start at 13:00. A
             // finishes on Wednesday 12:00, and the two-hour lead puts B at 10:00.
             t.chain(QStringLiteral("X"), QStringLiteral("G"), Relation::FS, 4);
             t.chain(QStringLiteral("A"), QStringLiteral("B"), Relation::FS, -2);
             t.chain(QStringLiteral("B"), QStringLiteral("M"));
             t.chain(QStringLiteral("G"), QStringLiteral("Y"));
         }},
        {"links across nested groups of every type",
         [](ScheduleDirectionTest& t) {
             Group* g1 = t.group(QStringLiteral("G1"));
             t.task(QStringLiteral("A"), 8, g1);
             Group* g2 = t.group(QStringLiteral("G2"), g1);
             t.task(QStringLiteral("B"), 8, g2);
             Group* g3 = t.group(QStringLiteral("G3"));
             t.task(QStringLiteral("C"), 12, g3);
             t.task(QStringLiteral("D"), 8, g3);
             t.task(QStringLiteral("E"), 4);
             t.chain(QStringLiteral("B"), QStringLiteral("C"), Relation::FF, 4);
             // This link asks D to end when A starts, which would place D before the plan. The
             // bound keeps D on Monday 08:00, so the link's limit is met with room to spare.
             t.chain(QStringLiteral("A"), QStringLiteral("D"), Relation::SF);
             t.chain(QStringLiteral("C"), QStringLiteral("D"), Relation::SS, -4);
             t.chain(QStringLiteral("D"), QStringLiteral("E"), Relation::FS, 8);
         }},
        {"links against the outline order, out of and into nested groups",
         [](ScheduleDirectionTest& t) {
             t.task(QStringLiteral("Y"), 8);
             Group* g1 = t.group(QStringLiteral("G1"));
             Group* g2 = t.group(QStringLiteral("G2"), g1);
             t.task(QStringLiteral("A"), 8, g2);
             t.task(QStringLiteral("B"), 4, g1);
             t.task(QStringLiteral("Z"), 16);
             t.chain(QStringLiteral("G1"), QStringLiteral("Y"), Relation::FS, 4);
             t.chain(QStringLiteral("Z"), QStringLiteral("A"), Relation::SS, -2);
             t.chain(QStringLiteral("B"), QStringLiteral("Y"), Relation::FF);
             // Z ends on Tuesday 17:00 and the day's lag holds G2 and A until Thursday 08:00. G1
             // then ends on Thursday 17:00 and Y starts on Friday 13:00, although Y stands first
             // in the outline.
             t.chain(QStringLiteral("Z"), QStringLiteral("G2"), Relation::FS, 8);
         }},
    };
    const struct {
        const char* label;
        Edit edit;
    } edits[] = {{"the plan's bound moved", Edit::MoveBound},
                 {"the plan's bound moved too far and back", Edit::MoveBoundBack},
                 {"the direction switched", Edit::SwitchDirection},
                 {"the calendar re-applied", Edit::ReapplyCalendar}};
    for (const auto& shape : shapes) {
        for (const auto& edit : edits) {
            SCOPED_TRACE(std::string(shape.label) + ", " + edit.label);
            // Each round starts over with its own project. The two containers are emptied with it,
            // because the checks compare the project's dates with everything in them.
            SetUp();
            items.clear();
            links.clear();
            begin(edit.edit == Edit::SwitchDirection ? reversed() : direction());
            shape.build(*this);
            apply(edit.edit);
            // The rules come first: expectSettled re-dates the plan twice and could hide a wrong
            // placement left by the edit.
            expectMirrorRules();
            expectSettled();
        }
    }
}

TEST_P(ScheduleDirectionTest, RandomNestedPlansKeepTheRulesAfterEveryEdit)
{
    // Outlines up to three groups deep with links of every type, lag and
    // lead; links run down the outline and never into the linking group, so
    // no plan has a loop.
    const Edit edits[] = {Edit::MoveBound, Edit::MoveBoundBack, Edit::SwitchDirection, Edit::ReapplyCalendar};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        for (Edit edit : edits) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", edit " + std::to_string(static_cast<int>(edit)));
            SetUp();
            items.clear();
            links.clear();
            begin(edit == Edit::SwitchDirection ? reversed() : direction());
            // Seeded anew for every edit, so one seed yields the same outline and links under all
            // four edits and a failing plan can be built again from its number.
            std::mt19937 random(seed);
            // Gives 0 to n - 1, so n must be at least 1. The plain remainder keeps the plans alike
            // on all platforms, which the library's distributions don't promise.
            const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            // order lists the items as they stand in the outline, ancestors holds the ids of the
            // groups around each of them at the same index, and open is the stack of groups that
            // can still take items, outermost first. The first two must grow together.
            std::vector<TaskProtocolMTG*> order;
            std::vector<std::vector<qint64>> ancestors;
            std::vector<Group*> open;
            const int count = 8 + pick(8);
            for (int i = 0; i < count; ++i) {
                // Closes up to two groups, so the next item may land at the same level, one or two
                // levels up, or at the top.
                const int closing = pick(3);
                for (int c = 0; c < closing && !open.empty(); ++c)
                    open.pop_back();
                TaskProtocolMTG* parent = open.empty() ? nullptr : open.back();
                std::vector<qint64> line;
                for (Group* g : open)
                    line.push_back(g->uniqueID());
                const QString title = QStringLiteral("I%1").arg(i);
                const int kind = pick(10);
                // With three groups open, a draw of 0 to 2 falls through to the last branch and
                // makes a task, which limits the depth.
                if (kind < 3 && open.size() < 3) {
                    Group* g = group(title, parent);
                    order.push_back(g);
                    ancestors.push_back(line);
                    open.push_back(g);
                    // Added after the group's own entry was stored: the group is an ancestor of
                    // the task inside it, but not of itself.
                    line.push_back(g->uniqueID());
                    // A group never stays empty.
                    const QString inside = title + QStringLiteral("a");
                    // Lengths are even numbers of hours from 2 to 16, so some items end within a
                    // day and others run over a night.
                    order.push_back(task(inside, 2 + 2 * pick(8), g));
                    ancestors.push_back(line);
                } else if (kind == 3) {
                    order.push_back(milestone(title, parent));
                    ancestors.push_back(line);
                } else {
                    order.push_back(task(title, 2 + 2 * pick(8), parent));
                    ancestors.push_back(line);
                }
            }
            // This is the number of attempts. A refused pair is not drawn again, so a plan may
            // have fewer links.
            const int linkCount = static_cast<int>(order.size()) / 2 + pick(4);
            std::set<std::pair<std::size_t, std::size_t>> linked;
            for (int l = 0; l < linkCount; ++l) {
                const int size = static_cast<int>(order.size());
                const std::size_t from = static_cast<std::size_t>(pick(size - 1));
                // Leaves out the last item as a start, then picks an end after it. With ten items
                // and from at 8, the only choice is 9.
                const std::size_t to = from + 1 + static_cast<std::size_t>(pick(size - static_cast<int>(from) - 1));
                // A group precedes its contents, so with from before to, from can be a group
                // around to but not the reverse; one search is enough.
                const auto& line = ancestors[to];
                if (std::find(line.begin(), line.end(), order[from]->uniqueID()) != line.end())
                    continue; // never into the linking group
                // A second link between the same pair is skipped, whatever its type.
                if (!linked.insert({from, to}).second)
                    continue;
                static constexpr double lags[] = {0, 0, 2, 8, -2};
                const ConnectType type = connectTypeFromStored(pick(4));
                chain(order[from]->title(), order[to]->title(), type, lags[pick(5)]);
            }
            const auto reportPlan = [&] {
                std::string list;
                for (Relation* l : links)
                    list +=
                        l->stringKey().toStdString() + "~" + std::to_string(l->connectionTimeBuffer() / Hour) + "h ";
                ADD_FAILURE() << describe(items) << "\nlinks " << list;
            };
            apply(edit);
            expectMirrorRules();
            // Stops at the first plan that breaks a rule and prints it, since the same fault would
            // otherwise repeat over hundreds of seeds.
            if (HasFailure())
                return reportPlan();
            expectSettled();
            if (HasFailure())
                return reportPlan();
        }
    }
}

TEST_P(ScheduleDirectionTest, ItemsInGroupsFollowTheDeadlineOrTheStartBothWays)
{
    // Three levels of groups; nothing but the plan bounds the innermost task.
    begin(direction());
    Group* outer = group(QStringLiteral("Outer"));
    Group* middle = group(QStringLiteral("Middle"), outer);
    Group* inner = group(QStringLiteral("Inner"), middle);
    Task* deep = task(QStringLiteral("Deep"), 8, inner);
    Task* shallow = task(QStringLiteral("Shallow"), 4, outer);
    // The bound first moves away and then returns to where begin put it, so both a later and an
    // earlier date are tried. Forward uses the second of each pair, backward the first.
    const std::pair<double, double> bounds[] = {{movedDeadline(), movedStart()}, {deadline(), firstStart()}};
    for (const auto& [later, earlier] : bounds) {
        if (backward())
            project->endDate(later);
        else
            project->startDate(earlier);
        for (TaskProtocolMTG* item : std::initializer_list<TaskProtocolMTG*>{deep, shallow, inner, middle, outer}) {
            SCOPED_TRACE(item->title().toStdString());
            if (backward())
                EXPECT_EQ(item->endDate(), later);
            else
                EXPECT_EQ(item->startDate(), earlier);
        }
        // Deep is twice as long as Shallow and decides the plan's open side. Backward with the
        // deadline on the 26th, both end at 17:00 but Deep starts at 08:00 and Shallow at 13:00.
        EXPECT_EQ(backward() ? project->startDate() : project->endDate(),
                  backward() ? deep->startDate() : deep->endDate());
    }
}

TEST_P(ScheduleDirectionTest, AGroupEditHoldsItsChildrenInsideIt)
{
    // Forward a later group start, backward an earlier group end, moves the
    // children inside the group's new dates and keeps them there, nested too.
    begin(direction());
    Group* outer = group(QStringLiteral("Outer"));
    Task* a = task(QStringLiteral("A"), 8, outer);
    Group* inner = group(QStringLiteral("Inner"), outer);
    Task* b = task(QStringLiteral("B"), 16, inner);
    chain(QStringLiteral("A"), QStringLiteral("B"));
    if (backward()) {
        ASSERT_EQ(b->endDate(), deadline());
        // B's two days now fill Monday the 18th and Tuesday the 19th, so A has to finish before
        // the weekend, on Friday the 15th. Forward, A takes Wednesday the 6th and B starts on
        // Thursday.
        outer->endDate(at(2024, 3, 19, 17));
        EXPECT_EQ(b->endDate(), at(2024, 3, 19, 17));
        EXPECT_EQ(inner->endDate(), at(2024, 3, 19, 17));
        EXPECT_EQ(a->endDate(), at(2024, 3, 15, 17)) << "A still finishes where B starts";
        EXPECT_EQ(outer->endDate(), at(2024, 3, 19, 17));
    } else {
        ASSERT_EQ(a->startDate(), firstStart());
        outer->startDate(at(2024, 3, 6, 8));
        EXPECT_EQ(a->startDate(), at(2024, 3, 6, 8));
        EXPECT_EQ(b->startDate(), at(2024, 3, 7, 8)) << "B still starts where A finishes";
        EXPECT_EQ(outer->startDate(), at(2024, 3, 6, 8));
    }
    // Re-dating the whole plan puts everything back against the plan's bound.
    project->refreshAllTasks();
    // The edited group date is no lasting limit: a full re-dating drops it and the plan's bound
    // counts again.
    EXPECT_EQ(backward() ? b->endDate() : a->startDate(), backward() ? deadline() : firstStart());
}

TEST_P(ScheduleDirectionTest, AGroupMovedByItsLinkTakesItsLinkedChildrenAlong)
{
    // Forward P -> G and Q -> C (C in G): when P shrinks, G starts earlier and
    // C, whose own predecessor Q ends long before, follows. Backward the
    // mirror: G -> S and C -> R, and S shrinks.
    begin(direction());
    Task* p = task(QStringLiteral("P"), 24);
    task(QStringLiteral("Q"), 8);
    Group* g = group(QStringLiteral("G"));
    Task* c = task(QStringLiteral("C"), 8, g);
    task(QStringLiteral("R"), 8);
    Task* s = task(QStringLiteral("S"), 24);
    if (backward()) {
        chain(QStringLiteral("G"), QStringLiteral("S"));
        chain(QStringLiteral("C"), QStringLiteral("R"));
    } else {
        chain(QStringLiteral("P"), QStringLiteral("G"));
        chain(QStringLiteral("Q"), QStringLiteral("C"));
    }
    project->refreshAllTasks();
    // Forward P fills Monday to Wednesday, so G and C start on Thursday the 7th. Backward S takes
    // the 20th to the 22nd and G ends on the 19th. The checks after the edit mean something only
    // if C really was held there.
    ASSERT_EQ(backward() ? c->endDate() : c->startDate(), backward() ? at(2024, 3, 19, 17) : at(2024, 3, 7, 8));

    (backward() ? s : p)->duration(8 * Hour);
    // With one day left to P, G can start on Tuesday the 5th; backward S needs only Friday the
    // 22nd, and G ends on Thursday.
    EXPECT_EQ(backward() ? c->endDate() : c->startDate(), backward() ? at(2024, 3, 21, 17) : at(2024, 3, 5, 8));
    EXPECT_EQ(backward() ? g->endDate() : g->startDate(), backward() ? c->endDate() : c->startDate());
    // The bounds stay where begin put them, so expectMirrorRules, which expects the moved ones,
    // doesn't fit this test.
    expectSettled();
}

TEST_P(ScheduleDirectionTest, TheCriticalPathIsTheChainThatSpansThePlan)
{
    // Each plan holds a three-day chain First -> Last through nested groups
    // and a one-day task with two days of slack.
    const Shape shapes[] = {
        {"a chain out of a nested group",
         [](ScheduleDirectionTest& t) {
             Group* outer = t.group(QStringLiteral("Outer"));
             Group* inner = t.group(QStringLiteral("Inner"), outer);
             t.task(QStringLiteral("First"), 8, inner);
             t.task(QStringLiteral("Last"), 16, outer);
             t.task(QStringLiteral("Loose"), 8);
             t.chain(QStringLiteral("First"), QStringLiteral("Last"));
         }},
        {"a chain into a nested group",
         [](ScheduleDirectionTest& t) {
             t.task(QStringLiteral("First"), 16);
             Group* outer = t.group(QStringLiteral("Outer"));
             Group* inner = t.group(QStringLiteral("Inner"), outer);
             t.task(QStringLiteral("Last"), 8, inner);
             t.task(QStringLiteral("Loose"), 8);
             t.chain(QStringLiteral("First"), QStringLiteral("Inner"));
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.label);
        SetUp();
        items.clear();
        links.clear();
        begin(direction());
        // Set up before the plan is built, but switched on only once it is complete. The edit that
        // follows then has to bring reserves and critical marks up to date along with the dates.
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithDefault(&document));
        shape.build(*this);
        document.projectSettings()->criticalPath().setEnabled(true);
        // The edit moves the plan by more than a day.
        if (backward())
            project->endDate(movedDeadline());
        else
            project->startDate(movedStart());

        TaskProtocolMTG* first = items.at(QStringLiteral("First"));
        TaskProtocolMTG* last = items.at(QStringLiteral("Last"));
        TaskProtocolMTG* loose = items.at(QStringLiteral("Loose"));
        if (backward()) {
            EXPECT_EQ(last->endDate(), movedDeadline());
            EXPECT_EQ(loose->endDate(), movedDeadline());
            // The chain's far end sets the plan's open side: forward it ends on Wednesday 13
            // March, backward it begins on Friday the 22nd.
            EXPECT_EQ(project->startDate(), first->startDate());
        } else {
            EXPECT_EQ(first->startDate(), movedStart());
            EXPECT_EQ(loose->startDate(), movedStart());
            EXPECT_EQ(project->endDate(), last->endDate());
        }
        EXPECT_EQ(first->startDateTimeReserve(), 0);
        EXPECT_EQ(last->startDateTimeReserve(), 0);
        EXPECT_TRUE(first->isCriticalPath());
        EXPECT_TRUE(last->isCriticalPath());
        // The reserve is counted in working time: the chain takes 24 hours and Loose 8, which
        // leaves 16 hours, or 57600 seconds.
        EXPECT_EQ(loose->startDateTimeReserve(), 16 * Hour);
        EXPECT_FALSE(loose->isCriticalPath());
        // A group counts as critical through what it holds. In the first plan Inner holds First
        // and Outer holds Last; in the second both enclose Last.
        EXPECT_TRUE(items.at(QStringLiteral("Inner"))->isCriticalPath());
        EXPECT_TRUE(items.at(QStringLiteral("Outer"))->isCriticalPath());
    }
}

// Names the runs Forward and Backward in place of 0 and 1. The names may contain only letters,
// digits and underscores and must differ.
INSTANTIATE_TEST_SUITE_P(BothDirections, ScheduleDirectionTest,
                         ::testing::Values(Direction::Forward, Direction::Backward),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             return info.param == Direction::Forward ? std::string("Forward") : std::string("Backward");
                         });
