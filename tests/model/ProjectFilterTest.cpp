#include "ModelFixture.h"

#include "TaskProtocolMTG.h"

#include <QStringList>

namespace {

struct FilterCase {
    qint64 code;
    QStringList expected; // titles in row order
};

// A plan whose rows are
//   0 G   group, 0 %            (its children: T1 0 %, M1 100 %)
//   1   T1  task, 0 %
//   2   M1  milestone, 100 %
//   3 H   group, 50 %
//   4   K   group, 50 %
//   5     M2  milestone, 0 %
//   6     T2  task, 50 %, person P
//   7 T3  task, 100 %, person P and material C
//   8 M3  milestone, 40 %, material C
//   9 E   empty group, 0 %
// with a person Q who works on nothing. The items are made in another order
// than their rows, so ids do not follow the rows.
class ProjectFilterTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        g = add(TaskType::Group, "G", -1);
        h = add(TaskType::Group, "H", -1);
        t3 = add(TaskType::Task, "T3", -1);
        m3 = add(TaskType::MileStone, "M3", -1);
        e = add(TaskType::Group, "E", -1);
        // After an open group an item becomes its first child.
        m1 = add(TaskType::MileStone, "M1", g);
        t1 = add(TaskType::Task, "T1", g);
        k = add(TaskType::Group, "K", h);
        t2 = add(TaskType::Task, "T2", k);
        m2 = add(TaskType::MileStone, "M2", k);

        person = addPerson(QStringLiteral("P"));
        material = addMaterial(QStringLiteral("C"));
        idle = addPerson(QStringLiteral("Q"));
        task(t2)->addResourceWithID(person->resourceID());
        task(t3)->addResourceWithID(person->resourceID());
        task(t3)->addResourceWithID(material->resourceID());
        milestone(m3)->addResourceWithID(material->resourceID());

        milestone(m1)->complited(100.0f);
        task(t2)->complited(50.0f);
        task(t3)->complited(100.0f);
        milestone(m3)->complited(40.0f);
    }

    qint64 add(TaskType kind, const char* title, qint64 after)
    {
        return project->addNewTask(kind, QString::fromLatin1(title), after);
    }
    Task* task(qint64 id) const { return dynamic_cast<Task*>(project->taskFromID(id)); }
    MileStone* milestone(qint64 id) const { return dynamic_cast<MileStone*>(project->taskFromID(id)); }

    QStringList titlesFor(qint64 code) const
    {
        project->filter(TaskFilterCode::fromStored(code));
        QStringList titles;
        for (qint64 id : project->filteredTaskIDs()) {
            const TaskProtocolMTG* item = project->taskFromID(id);
            titles.append(item ? item->title() : QStringLiteral("<unknown %1>").arg(id));
        }
        return titles;
    }

    // The plan is as the table of cases expects it.
    void expectPlanAsDescribed() const
    {
        QStringList rows;
        for (qint64 row = 0; row < project->taskCount(); ++row) {
            for (const TaskProtocolMTG* item : project->items()) {
                if (item->curentPosition() == row)
                    rows.append(item->title());
            }
        }
        ASSERT_EQ(rows, (QStringList{"G", "T1", "M1", "H", "K", "M2", "T2", "T3", "M3", "E"}));
        ASSERT_GT(t1, m1) << "T1 is to be made after M1, which it stands above";
        ASSERT_EQ(person->resourceID(), 0);
        ASSERT_EQ(material->resourceID(), 1);
        ASSERT_EQ(idle->resourceID(), 2);
        const std::vector<std::pair<qint64, float>> completion{
            {g, 0.0f}, {t1, 0.0f}, {m1, 100.0f}, {h, 50.0f}, {k, 50.0f},
            {m2, 0.0f}, {t2, 50.0f}, {t3, 100.0f}, {m3, 40.0f}, {e, 0.0f}};
        for (const auto& [id, percent] : completion)
            ASSERT_FLOAT_EQ(project->taskFromID(id)->complited(), percent) << project->taskFromID(id)->title().toStdString();
    }

    void expectCases(const std::vector<FilterCase>& cases) const
    {
        for (const FilterCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "filter code " << c.code);
            EXPECT_EQ(titlesFor(c.code), c.expected);
        }
    }

    qint64 g = -1, t1 = -1, m1 = -1, h = -1, k = -1, m2 = -1, t2 = -1, t3 = -1, m3 = -1, e = -1;
    Staff* person = nullptr;
    Materials* material = nullptr;
    Staff* idle = nullptr;
};

const QStringList everyItem{"G", "T1", "M1", "H", "K", "M2", "T2", "T3", "M3", "E"};

} // namespace

TEST_F(ProjectFilterTest, EachCodeAdmitsItsItemsInRowOrder)
{
    ASSERT_NO_FATAL_FAILURE(expectPlanAsDescribed());
    expectCases({
        {0, everyItem},
        // Nobody works on them, groups and milestones included. A group's
        // assignments are those of its own tasks and milestones: K carries
        // P through T2, H (whose only child is a group) carries nothing.
        {199'999'999, {"G", "T1", "M1", "H", "M2", "E"}},
        {100'000'000, {"T2", "T3"}},
        {100'000'001, {"T3", "M3"}},
        {100'000'002, {}},
        {100'000'999, {}},
        {1, {}},
        // G is at 0 % itself; its child M1 is not.
        {6, {"G", "T1", "M2", "E"}},
        {600'000'000, {"G", "T1", "M2", "E"}},
        {7, {"H", "K", "T2", "M3"}},
        {8, {"G", "T1", "H", "K", "M2", "T2", "M3", "E"}},
        {9, {"M1", "T3"}},
        {10, {"T1", "T2", "T3"}},
        {11, {"M1", "M2", "M3"}},
        {12, {"G", "H", "K", "E"}},
        {1'200'000'000, {"G", "H", "K", "E"}},
        // Every item with an assignment: the other side of 199,999,999,
        // not resource 0's items.
        {13, {"K", "T2", "T3", "M3"}},
        {1'300'000'000, {"K", "T2", "T3", "M3"}},
        {2, everyItem},
        {5, everyItem},
        {14, everyItem},
        {200'000'000, everyItem},
        {1'400'000'000, everyItem},
        {-7, everyItem},
        {-100'000'000, everyItem},
    });
}

// The codes a view builds are the numbers a stored plan holds, and a stored
// number reads back as the kind and resource it packs.
TEST(TaskFilterCodeTest, BuiltCodesAreTheStoredNumbers)
{
    using Kind = TaskFilterCode::Kind;
    const struct {
        TaskFilterCode code;
        qint64 stored;
        Kind kind;
        qint64 argument;
    } cases[] = {
        {TaskFilterCode(), 0, Kind::Everything, -1},
        {Kind::MileStones, 11, Kind::MileStones, -1},
        {TaskFilterCode::itemsOfResource(0), 100'000'000, Kind::ResourceItems, 0},
        {TaskFilterCode::itemsOfResource(42), 100'000'042, Kind::ResourceItems, 42},
        {TaskFilterCode::itemsWithoutResources(), 199'999'999, Kind::ResourceItems, 99'999'999},
        {TaskFilterCode::fromStored(1'200'000'000), 1'200'000'000, Kind::Groups, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(c.code.stored(), c.stored);
        EXPECT_EQ(TaskFilterCode::fromStored(c.stored), c.code);
        EXPECT_EQ(static_cast<qint64>(c.code.kind()), static_cast<qint64>(c.kind));
        EXPECT_EQ(c.code.argument(), c.argument);
    }
}

TEST_F(ProjectFilterTest, AncestorGroupsComeAlongWhenAsked)
{
    ASSERT_NO_FATAL_FAILURE(expectPlanAsDescribed());
    project->setIncludeGroupToFilter(true);
    expectCases({
        {11, {"G", "M1", "H", "K", "M2", "M3"}},
        // H and K pass on their own and as T2's ancestors: each once.
        {7, {"H", "K", "T2", "M3"}},
        {100'000'000, {"H", "K", "T2", "T3"}},
        {9, {"G", "M1", "T3"}},
        {100'000'002, {}},
        {13, {"H", "K", "T2", "T3", "M3"}},
        {0, everyItem},
    });
}

TEST_F(ProjectFilterTest, EveryCallReadsThePlanAsItIsNow)
{
    ASSERT_NO_FATAL_FAILURE(expectPlanAsDescribed());
    EXPECT_EQ(titlesFor(100'000'002), QStringList{});
    task(t1)->addResourceWithID(idle->resourceID());
    task(t1)->complited(100.0f);
    EXPECT_EQ(titlesFor(100'000'002), QStringList{"T1"});
    EXPECT_EQ(titlesFor(9), (QStringList{"G", "T1", "M1", "T3"}));
    // G carries what T1 now has.
    EXPECT_EQ(titlesFor(13), (QStringList{"G", "T1", "K", "T2", "T3", "M3"}));
    task(t1)->removeResourceWithID(idle->resourceID());
    EXPECT_EQ(titlesFor(13), (QStringList{"K", "T2", "T3", "M3"}));
    project->removeTask(k);
    EXPECT_EQ(titlesFor(0), (QStringList{"G", "T1", "M1", "H", "T3", "M3", "E"}));
}

TEST_F(ProjectFilterTest, ReferencesToMissingItemsAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(expectPlanAsDescribed());
    // A resource that lists an id no item has.
    material->addTaskWithID(4242);
    EXPECT_EQ(titlesFor(100'000'001), (QStringList{"T3", "M3"}));

    // An item whose parent id names no item, in the last row.
    TaskArchiveData stored;
    stored.type = TaskProtocolMTG::storedKind(TaskType::Task);
    stored.title = QStringLiteral("Stray");
    stored.uniqueID = project->taskCurID();
    stored.curentPosition = project->taskCount();
    stored.father = 777;
    stored.effort = stored.duration = 28800.0;
    project->setTaskCurID(stored.uniqueID + 1);
    ASSERT_NE(project->addTasksObject(TaskProtocolMTG::deserializedAnyTask(stored, &document)), nullptr);
    ASSERT_EQ(project->taskFromID(stored.uniqueID)->father(), 777);

    project->setIncludeGroupToFilter(true);
    EXPECT_EQ(titlesFor(10), (QStringList{"G", "T1", "H", "K", "T2", "T3", "Stray"}));
    EXPECT_EQ(titlesFor(100'000'001), (QStringList{"T3", "M3"}));
}
