#include "ModelFixture.h"

#include "ObserverToken.h"

#include <map>
#include <random>

// A change walked along a long chain of links (long enough for the walk to
// take the order of the link graph) re-dates an item reached by several
// moved links once, at its turn, after everything it follows has settled.
// A twin plan re-dating each item again at every moved link into it must
// end with the very same stored values, dates and critical flags included.

namespace {

class LinkedChain {
public:
    InMemoryDocument document;
    Project* project = nullptr;
    std::vector<Task*> tasks;
    std::vector<Relation*> links;

    LinkedChain(std::mt19937& random, Direction direction)
    {
        makeStandardProject(document);
        project = document.project();
        CriticalPathsArchiveData on;
        on.enabled = true;
        document.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        Project::ChangeScope scope(project);
        // Groups of tasks with a milestone among them, chained by links of
        // every type and lag; a few groups are linked as a whole.
        std::vector<TaskProtocolMTG*> chain;
        std::vector<Group*> groups;
        for (int g = 0; g < 20; ++g) {
            auto* group = static_cast<Group*>(project->addTasksObject(
                Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), -1, -1, &document)));
            groups.push_back(group);
            for (int i = 0; i < 20; ++i) {
                if (i == 12) {
                    auto* milestone = static_cast<MileStone*>(project->addTasksObject(
                        MileStone::initWithDefaultsAndTitle(QStringLiteral("Gate"), -1, group->uniqueID(), &document)));
                    milestone->father(group->uniqueID());
                    chain.push_back(milestone);
                    continue;
                }
                auto* task = static_cast<Task*>(project->addTasksObject(
                    Task::initWithDefaultsAndTitle(QStringLiteral("Task"), -1, group->uniqueID(), &document)));
                task->father(group->uniqueID());
                task->setDurationWithNumber(3600.0 * (1 + pick(20)));
                tasks.push_back(task);
                chain.push_back(task);
            }
        }
        const auto link = [&](TaskProtocolMTG* from, TaskProtocolMTG* to) {
            static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
            const qint64 id = project->relationCurID();
            project->setRelationCurID(id + 1);
            const double lag = 1800.0 * (pick(7) - 2);
            Relation* made = project->addRelation(std::make_unique<Relation>(
                &document, id, from->uniqueID(), to->uniqueID(), types[pick(4)], lag));
            from->relations().insert(id);
            to->relations().insert(id);
            made->checkDates();
            links.push_back(made);
        };
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            link(chain[i], chain[i + 1]);
            if (i + 7 < chain.size() && pick(2) == 0)
                link(chain[i], chain[i + 2 + static_cast<std::size_t>(pick(6))]);
        }
        for (std::size_t g = 2; g < groups.size(); g += 3)
            link(chain[(g - 1) * 20 - 3], groups[g]);
        project->formWBSStrings();
        if (direction != project->direction())
            project->direction(direction);
    }
};

} // namespace

class DeferredRedateTest : public ::testing::TestWithParam<Direction> {};

TEST_P(DeferredRedateTest, EachItemReDatesOnceAndEndsAsWhenReDatedAtEveryLink)
{
    int announcements = 0;
    int twinAnnouncements = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::mt19937 twinRandom(seed);
        LinkedChain plan(random, GetParam());
        LinkedChain twin(twinRandom, GetParam());
        twin.project->changePass().setDeferringAllowed(false);
        ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData());
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Early in the chain forward, late in it backward: the change
            // walks through most of the plan.
            const std::size_t reach = plan.tasks.size() / 4;
            std::size_t index = random() % reach;
            if (GetParam() == Direction::Backward)
                index = plan.tasks.size() - 1 - index;
            std::map<qint64, int> announced;
            std::map<qint64, int> twinAnnounced;
            {
                ObserverToken watch = NotificationCenter::defaultCenter().addObserver(
                    Notifications::ChangeTask, this, [&](const Notification& n) {
                        (n.document() == &plan.document ? announced : twinAnnounced)[n.object().toLongLong()] += 1;
                    });
                if (step % 3 == 2) {
                    const std::size_t which = random() % plan.links.size();
                    const double lag = plan.links[which]->connectionTimeBuffer() + 3600.0;
                    plan.links[which]->connectionTimeBuffer(lag);
                    twin.links[which]->connectionTimeBuffer(lag);
                } else {
                    const double duration = 3600.0 * (1 + random() % 30);
                    plan.tasks[index]->setDurationWithNumber(duration);
                    twin.tasks[index]->setDurationWithNumber(duration);
                }
            }
            ASSERT_TRUE(plan.project->archiveData() == twin.project->archiveData());
            for (std::size_t k = 0; k < plan.tasks.size(); ++k) {
                announcements += announced[plan.tasks[k]->uniqueID()];
                twinAnnouncements += twinAnnounced[twin.tasks[k]->uniqueID()];
            }
        }
    }
    // The twin's items re-date again, and tell of it, at every moved link.
    EXPECT_GT(announcements, 1000);
    EXPECT_LT(announcements, twinAnnouncements);
}

INSTANTIATE_TEST_SUITE_P(BothDirections, DeferredRedateTest, ::testing::Values(Direction::Forward, Direction::Backward),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             return info.param == Direction::Forward ? "Forward" : "Backward";
                         });
