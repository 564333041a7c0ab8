#include "ModelFixture.h"

#include "CVTimeLines.h"
#include "ConflictProtocol.h"
#include "LoopCheck.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

class ProjectArchiveTest : public ModelTest {
protected:
    // A plan with a group of two tasks, a milestone, links of two types, a
    // person and a material assigned, and a conflict record.
    ProjectArchiveData storedPlan()
    {
        const qint64 group = project->addNewTask(TaskProtocolMTG::GroupKind, -1);
        const qint64 first = project->addNewTask(TaskProtocolMTG::TaskKind, group);
        const qint64 second = project->addNewTask(TaskProtocolMTG::TaskKind, first);
        const qint64 end = project->addNewTask(TaskProtocolMTG::MileStoneKind, second);
        Staff* anna = addPerson();
        Materials* cement = addMaterial();
        static_cast<Task*>(project->taskFromID(first))->addResourceWithID(anna->uniqueID());
        static_cast<Task*>(project->taskFromID(second))->addResourceWithID(cement->uniqueID());
        link(project->taskFromID(first), project->taskFromID(second), Relation::SS, 3600);
        link(project->taskFromID(second), project->taskFromID(end));
        ConflictArchiveData record;
        record.type = 1;
        record.uniqueID = 0;
        record.guilty = first;
        record.victom = second;
        project->storeConflict(ConflictProtocol::initWithFactoryObject(record));
        project->setConflictCurID(1);
        project->setNotes(QStringLiteral("Phase one"));
        project->setShowingResources({anna->uniqueID()});
        return project->archiveData();
    }

    // A fresh document with the fixture's calendar, for the next case.
    void ResetFixture() { SetUp(); }

    // Every row is used once, and each group's subtree follows it.
    static void expectDenseOutline(const Project& loaded)
    {
        std::vector<TaskProtocolMTG*> byRow = loaded.items();
        std::sort(byRow.begin(), byRow.end(),
                  [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        for (std::size_t row = 0; row < byRow.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(byRow[row]->curentPosition(), static_cast<qint64>(row));
            // The row above is the parent, a sibling or in a sibling's subtree.
            if (row > 0 && byRow[row]->father() >= 0) {
                TaskProtocolMTG* above = byRow[row - 1];
                bool underSameParent = above->uniqueID() == byRow[row]->father();
                for (qint64 up = above->father(); !underSameParent && up >= 0;
                     up = loaded.taskFromID(up)->father())
                    underSameParent = up == byRow[row]->father();
                EXPECT_TRUE(underSameParent);
            }
        }
    }
};

} // namespace

TEST_F(ProjectArchiveTest, AStoredPlanComesBackAsItWas)
{
    const ProjectArchiveData stored = storedPlan();
    ASSERT_EQ(stored.tasks.size(), 4u);
    ASSERT_EQ(stored.relations.size(), 2u);

    InMemoryDocument other;
    RecordingViews views;
    other.setViews(&views);
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    ASSERT_EQ(other.project(), loaded);
    EXPECT_EQ(loaded->archiveData(), stored);
    EXPECT_EQ(loaded->tasks().size(), 4u);
    EXPECT_EQ(loaded->relations().size(), 2u);
    EXPECT_EQ(views.calls, (QStringList{QStringLiteral("tree"), QStringLiteral("outline")}));

    // The rebuilt plan schedules: moving the start carries the chain along.
    const qint64 first = stored.tasks[1].uniqueID;
    const double before = *loaded->taskFromID(first)->startDate();
    loaded->startDate(at(2024, 3, 5, 8));
    EXPECT_EQ(loaded->taskFromID(first)->startDate(), std::optional<double>(at(2024, 3, 5, 8)));
    EXPECT_NE(before, *loaded->taskFromID(first)->startDate());
}

TEST_F(ProjectArchiveTest, AFreeStandingCopyKeepsWhatTheLivePlanLacks)
{
    const ProjectArchiveData stored = storedPlan();
    // The live plan has lost its person since the snapshot was taken.
    project->removeResource(stored.resources.front().uniqueID);

    std::unique_ptr<Project> copy = Project::initCopyWithFactoryObject(stored, &document);
    EXPECT_EQ(document.project(), project);
    // The items keep their assignments of the person.
    EXPECT_EQ(copy->archiveData(), stored);
    EXPECT_EQ(copy->taskFromID(stored.tasks[1].uniqueID)->resources().count(stored.resources.front().uniqueID), 1u);
}

TEST_F(ProjectArchiveTest, MissingOrderAndCalendarsAreFilledIn)
{
    ProjectArchiveData stored = storedPlan();
    stored.resourcesOrder.clear();
    std::reverse(stored.resources.begin(), stored.resources.end());
    // The person's calendar is not stored; another calendar has no week and
    // no base.
    const qint64 personCalendar = *stored.resources.back().calendarID;
    std::erase_if(*stored.calendars, [&](const CalendarArchiveData& c) { return c.uniqueID == personCalendar; });
    CalendarArchiveData bare;
    bare.uniqueID = 40;
    bare.isBaseCalendar = false;
    bare.title = QStringLiteral("Bare");
    stored.calendars->push_back(bare);
    stored.calendarCurID = 41;

    InMemoryDocument other;
    Project* loaded = Project::initWithFactoryObject(stored, &other);
    EXPECT_EQ(loaded->resourcesOrder(), (std::vector<qint64>{0, 1}));
    auto* person = dynamic_cast<Staff*>(loaded->resourceFromID(0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->calendarID(), std::optional<qint64>(41));
    ASSERT_NE(loaded->calendaFromID(41, false), nullptr);
    EXPECT_EQ(loaded->calendaFromID(41, false)->baseCalendarID(), loaded->calendarUID());
    EXPECT_EQ(loaded->calendarCurID(), 42);
    EXPECT_EQ(loaded->calendaFromID(40, false)->baseCalendarID(), loaded->calendarUID());
}

TEST_F(ProjectArchiveTest, AMissingProjectCalendarBecomesAStandardCalendar)
{
    const struct {
        const char* name;
        std::optional<qint64> calendarUID;
        bool keepCalendars;
        qint64 expectedID;
    } cases[] = {
        {"named but not stored", 7, true, 7},
        {"neither named nor stored", std::nullopt, false, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const qint64 named = *stored.calendarUID;
        std::erase_if(*stored.calendars, [&](const CalendarArchiveData& cal) { return cal.uniqueID == named; });
        if (!c.keepCalendars)
            stored.calendars->clear();
        stored.calendarUID = c.calendarUID;
        stored.calendarCurID = 12;

        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        EXPECT_EQ(loaded->calendarUID(), std::optional<qint64>(c.expectedID));
        const CVCalendar* calendar = loaded->calendaFromID(c.expectedID, false);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->title(), std::optional<QString>(QStringLiteral("Standard")));
        EXPECT_GT(loaded->calendarCurID(), c.expectedID);
        // The plan schedules on it: a day's work ends at 17:00, for the
        // person too, whose calendar followed the missing one.
        EXPECT_EQ(loaded->timeLines()->addWorkTimeIntervalDuration(nullptr, 28800, mon(8), false, true).resultDate,
                  std::optional<double>(mon(17)));
        const auto* person = static_cast<Staff*>(loaded->resourceFromID(0));
        EXPECT_EQ(loaded->calendaFromID(*person->calendarID(), false)->baseCalendarID(),
                  std::optional<qint64>(c.expectedID));
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, ADamagedFileIsRepairedOnReading)
{
    const struct {
        const char* name;
        std::function<void(ProjectArchiveData&)> damage;
        std::function<void(ProjectArchiveTest&, const Project&, const ProjectArchiveData&)> check;
    } cases[] = {
        {"counters below the ids in use are raised",
         [](ProjectArchiveData& d) { d.taskCurID = d.relationCurID = d.resourceCurID = d.conflictCurID = 0; },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskCurID(), static_cast<qint64>(d.tasks.size()));
             EXPECT_EQ(p.relationCurID(), 2);
             EXPECT_EQ(p.resourceCurID(), 2);
             EXPECT_EQ(p.conflictCurID(), 1);
         }},
        {"a parent that is nothing or no group puts the item at the top level",
         [](ProjectArchiveData& d) {
             d.tasks[1].father = 999;
             d.tasks[2].father = d.tasks[3].uniqueID; // a milestone
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->father(), -1);
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->father(), -1);
             EXPECT_EQ(static_cast<Group*>(p.taskFromID(d.tasks[0].uniqueID))->allChildrens(),
                       std::set<qint64>{d.tasks[3].uniqueID});
         }},
        {"two groups that are each other's parent are cut apart",
         [](ProjectArchiveData& d) {
             TaskArchiveData second = d.tasks[0];
             second.uniqueID = 50;
             second.father = d.tasks[0].uniqueID;
             d.tasks[0].father = 50;
             d.tasks.push_back(second);
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             const qint64 a = d.tasks[0].uniqueID;
             const bool aTop = p.taskFromID(a)->father() == -1;
             const bool bTop = p.taskFromID(50)->father() == -1;
             EXPECT_NE(aTop, bTop);
             const qint64 top = aTop ? a : 50;
             const qint64 under = aTop ? 50 : a;
             EXPECT_EQ(p.taskFromID(under)->father(), top);
             EXPECT_TRUE(static_cast<Group*>(p.taskFromID(top))->allChildrens().count(under));
             EXPECT_FALSE(static_cast<Group*>(p.taskFromID(under))->allChildrens().count(top));
         }},
        {"rows with gaps and out of outline order are numbered again",
         [](ProjectArchiveData& d) {
             d.tasks[0].curentPosition = 40;
             d.tasks[1].curentPosition = 7;
             d.tasks[2].curentPosition = 3;
             d.tasks[3].curentPosition = 3;
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[0].uniqueID)->curentPosition(), 0);
             // Siblings keep their stored order; the id breaks a tie.
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->curentPosition(), 1);
             EXPECT_EQ(p.taskFromID(d.tasks[3].uniqueID)->curentPosition(), 2);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->curentPosition(), 3);
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->WBSString(), QStringLiteral("1.1"));
         }},
        {"links to nothing are dropped and each link is listed on both ends",
         [](ProjectArchiveData& d) {
             d.relations.push_back({7, d.tasks[1].uniqueID, 999, 0, 0});
             d.relations.push_back({8, d.tasks[1].uniqueID, d.tasks[1].uniqueID, 0, 0});
             d.tasks[1].relations = {55};
             d.tasks[2].relations.clear();
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.relation(7), nullptr);
             EXPECT_EQ(p.relation(8), nullptr);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->relations(), std::set<qint64>{0});
             EXPECT_EQ(p.taskFromID(d.tasks[2].uniqueID)->relations(), (std::set<qint64>{0, 1}));
             EXPECT_EQ(p.relationCurID(), 2);
         }},
        {"assignments of unknown resources are dropped and resources list their items",
         [](ProjectArchiveData& d) {
             d.tasks[1].resourcesKeys = {0, 77};
             d.tasks[1].resourcesValues = {100, 50};
             for (ResourceArchiveData& r : d.resources)
                 r.tasks = {999};
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->resources(), (std::map<qint64, double>{{0, 100}}));
             EXPECT_EQ(p.resourceFromID(0)->tasks(), std::set<qint64>{d.tasks[1].uniqueID});
             EXPECT_EQ(p.resourceFromID(1)->tasks(), std::set<qint64>{d.tasks[2].uniqueID});
         }},
        {"unknown kinds and repeated ids are skipped, the first of an id kept",
         [](ProjectArchiveData& d) {
             TaskArchiveData strange = d.tasks[1];
             strange.uniqueID = 60;
             strange.type = 7;
             d.tasks.push_back(strange);
             TaskArchiveData again = d.tasks[1];
             again.title = QStringLiteral("Again");
             d.tasks.push_back(again);
             ResourceArchiveData robot = d.resources[0];
             robot.uniqueID = 9;
             robot.typeR = 5;
             d.resources.push_back(robot);
             d.resourcesOrder.push_back(9);
             ConflictArchiveData odd = d.conflicts[0];
             odd.uniqueID = 4;
             odd.type = 9;
             d.conflicts.push_back(odd);
         },
         [](ProjectArchiveTest&, const Project& p, const ProjectArchiveData& d) {
             EXPECT_EQ(p.taskCount(), 4);
             EXPECT_EQ(p.taskFromID(60), nullptr);
             EXPECT_EQ(p.taskFromID(d.tasks[1].uniqueID)->title(), d.tasks[1].title);
             EXPECT_EQ(p.resourceFromID(9), nullptr);
             EXPECT_EQ(p.resourcesOrder(), (std::vector<qint64>{0, 1}));
             EXPECT_EQ(p.conflict(4), nullptr);
             EXPECT_NE(p.conflict(0), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectArchiveData stored = storedPlan();
        const ProjectArchiveData original = stored;
        c.damage(stored);
        InMemoryDocument other;
        const Project* loaded = Project::initWithFactoryObject(stored, &other);
        c.check(*this, *loaded, original);
        expectDenseOutline(*loaded);
        ResetFixture();
    }
}

TEST_F(ProjectArchiveTest, RandomlyDamagedFilesLoadIntoConsistentPlans)
{
    // Ids, parents, rows, link ends and assignments scrambled at random: the
    // plan that comes back is always consistent and schedules.
    const ProjectArchiveData pristine = storedPlan();
    std::mt19937 random(20261216);
    const auto pick = [&](qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ProjectArchiveData stored = pristine;
        for (TaskArchiveData& item : stored.tasks) {
            if (pick(0, 2) == 0)
                item.father = pick(-2, 6);
            if (pick(0, 3) == 0)
                item.uniqueID = pick(-1, 5);
            if (pick(0, 2) == 0)
                item.curentPosition = pick(-5, 50);
            if (pick(0, 3) == 0)
                item.resourcesKeys.push_back(pick(-1, 4));
            if (pick(0, 4) == 0)
                item.type = static_cast<int>(pick(0, 4));
        }
        for (RelationArchiveData& link : stored.relations) {
            if (pick(0, 2) == 0)
                link.to = pick(-1, 6);
            if (pick(0, 3) == 0)
                link.type = pick(-1, 5);
        }
        if (pick(0, 2) == 0)
            stored.relations.push_back({pick(0, 4), pick(0, 5), pick(0, 5), 0, 0});
        if (pick(0, 3) == 0 && !stored.calendars->empty())
            stored.calendars->erase(stored.calendars->begin() + pick(0, qint64(stored.calendars->size()) - 1));
        stored.taskCurID = pick(0, 3);

        InMemoryDocument other;
        Project* loaded = Project::initWithFactoryObject(stored, &other);
        ASSERT_NE(loaded, nullptr);
        expectDenseOutline(*loaded);
        ASSERT_NE(loaded->calendaFromID(*loaded->calendarUID(), false), nullptr);
        for (const TaskProtocolMTG* item : loaded->items()) {
            EXPECT_LT(item->uniqueID(), loaded->taskCurID());
            // Parents are groups of the plan, and no chain comes back.
            EXPECT_FALSE(LoopCheck::isAncestor(*loaded, item->uniqueID(), item->uniqueID()));
            if (item->father() >= 0) {
                EXPECT_EQ(loaded->taskFromID(item->father())->kind(), TaskProtocolMTG::GroupKind);
            }
            for (qint64 linkID : item->relations()) {
                const Relation* link = loaded->relation(linkID);
                ASSERT_NE(link, nullptr);
                EXPECT_TRUE(link->from() == item->uniqueID() || link->to() == item->uniqueID());
            }
            // A group's assignments are its children's.
            if (item->kind() == TaskProtocolMTG::GroupKind)
                continue;
            for (const auto& [resourceID, amount] : item->resources()) {
                ASSERT_NE(loaded->resourceFromID(resourceID), nullptr);
                EXPECT_TRUE(loaded->resourceFromID(resourceID)->tasks().count(item->uniqueID()));
            }
        }
        // The rebuilt plan takes an edit: every item is re-dated.
        loaded->refreshAllTasks();
        // And it stores and loads again unchanged.
        InMemoryDocument again;
        EXPECT_EQ(Project::initWithFactoryObject(loaded->archiveData(), &again)->archiveData(), loaded->archiveData());
    }
}
