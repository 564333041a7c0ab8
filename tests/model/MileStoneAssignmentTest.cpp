#include "ModelFixture.h"

#include <map>

namespace {

// Records the announcements of some keys of one item: true for the one
// made before a change, false for the one after.
class Announcements {
public:
    Announcements(SafeObservable& item, const QStringList& keys)
        : m_item(item)
        , m_keys(keys)
    {
        for (const QString& key : keys) {
            std::vector<bool>* log = &m_log[key];
            item.addSafeObserver(this, key, KeyValueObservingOptionPrior,
                                 [log](const KeyValueChange& change) { log->push_back(change.isPrior); });
        }
    }
    ~Announcements()
    {
        for (const QString& key : m_keys)
            m_item.removeSafeObserver(this, key);
    }
    const std::vector<bool>& of(const QString& key) { return m_log[key]; }

private:
    SafeObservable& m_item;
    QStringList m_keys;
    std::map<QString, std::vector<bool>> m_log;
};

const std::vector<bool> BeforeAndAfter{true, false};

class MileStoneAssignmentTest : public ModelTest {
protected:
    static double thu(int hour, int minute = 0) { return at(2024, 3, 7, hour, minute); }
};

TEST_F(MileStoneAssignmentTest, AssigningTakesTheDefaultAmountAndNoUndoStep)
{
    Staff* anna = addPerson(QStringLiteral("Anna"), 100);
    Staff* chief = addPerson(QStringLiteral("Chief"), 250);
    Staff* part = addPerson(QStringLiteral("Part"), 60);
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        qint64 id;
        double amount;
        int changeTask;
    } cases[] = {
        {"a full-time person", anna->uniqueID(), 100, 0},
        {"a person of several units takes one", chief->uniqueID(), 100, 0},
        {"a part-time person", part->uniqueID(), 60, 0},
        {"a material: one unit", cement->uniqueID(), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        Announcements announced(*milestone, {QStringLiteral("resources"), QStringLiteral("resourcesValue")});
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews,
                           Notifications::ChangeTask});
        milestone->addResourceWithID(c.id);
        EXPECT_EQ(milestone->assignments(), (std::map<qint64, double>{{c.id, c.amount}}));
        EXPECT_EQ(milestone->orderResources(), std::vector<qint64>{c.id});
        EXPECT_TRUE(project->resourceFromID(c.id)->tasks().count(milestone->uniqueID()));
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        EXPECT_EQ(posts.count(Notifications::ChangeTask), c.changeTask);
        EXPECT_EQ(announced.of(QStringLiteral("resources")), BeforeAndAfter);
        EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")), BeforeAndAfter);

        // Again, or an id that names no resource: nothing at all.
        posts.clear();
        milestone->addResourceWithID(c.id);
        milestone->addResourceWithID(4242);
        EXPECT_EQ(milestone->assignments().size(), 1u);
        EXPECT_TRUE(posts.posted().isEmpty());
        EXPECT_EQ(announced.of(QStringLiteral("resources")).size(), 2u);
    }
}

TEST_F(MileStoneAssignmentTest, ResourcesAreKeptInAscendingOrderAndNameTheEffortLine)
{
    Materials* cement = addMaterial();
    Staff* anna = addPerson();
    Staff* ben = addPerson(QStringLiteral("Ben"));
    MileStone* milestone = addMileStone();
    for (qint64 id : {ben->uniqueID(), cement->uniqueID(), anna->uniqueID()})
        milestone->addResourceWithID(id);
    milestone->setAssigment(40, anna->uniqueID());
    EXPECT_EQ(milestone->orderResources(),
              (std::vector<qint64>{cement->uniqueID(), anna->uniqueID(), ben->uniqueID()}));
    EXPECT_EQ(milestone->effortLineID(),
              QStringLiteral("|%1.40.0||%2.100.0|").arg(anna->uniqueID()).arg(ben->uniqueID()));

    for (Staff* person : {anna, ben})
        milestone->removeResourceWithID(person->uniqueID());
    EXPECT_EQ(milestone->orderResources(), std::vector<qint64>{cement->uniqueID()});
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
}

TEST_F(MileStoneAssignmentTest, AmountsAreBroughtWithinTheResourcesLimits)
{
    Staff* full = addPerson(QStringLiteral("Full"), 100);
    Staff* more = addPerson(QStringLiteral("More"), 120);
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        qint64 id;
        double edit;
        double stored;
        int undoSteps;
    } cases[] = {
        {"150 for a person of 120", more->uniqueID(), 150, 120, 1},
        {"0 for a person", more->uniqueID(), 0, 1, 1},
        {"-20 for a person", full->uniqueID(), -20, 1, 1},
        {"60 for a person", full->uniqueID(), 60, 60, 1},
        {"150 for a person of 100: the current amount", full->uniqueID(), 150, 100, 0},
        {"0 for a material", cement->uniqueID(), 0, 1, 0},
        {"2,000,000,000 for a material", cement->uniqueID(), 2e9, 999999999, 1},
        {"7.5 for a material", cement->uniqueID(), 7.5, 7.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(c.id);
        project->setLastTaskEditedID(-1);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashAssigment});
        milestone->setAssigment(c.edit, c.id);
        EXPECT_EQ(milestone->assignments().at(c.id), c.stored);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::RefrashAssigment), c.undoSteps);
        EXPECT_EQ(project->lastTaskEditedID(), c.undoSteps ? milestone->uniqueID() : -1);
    }
}

TEST_F(MileStoneAssignmentTest, AnAmountOfAnUnassignedOrUnknownResourceIsLeftAlone)
{
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    PostCounter posts({Notifications::UndoManagerAddChanges});
    milestone->setAssigment(50, anna->uniqueID());
    milestone->addAssigment(10, anna->uniqueID());
    milestone->minusAssigment(10, anna->uniqueID());
    milestone->setAssigment(50, 4242);
    EXPECT_TRUE(milestone->assignments().empty());
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
}

TEST_F(MileStoneAssignmentTest, AmountNudges)
{
    Staff* anna = addPerson(QStringLiteral("Anna"), 100);
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        bool person;
        double start;
        bool up;
        double step;
        double expected;
    } cases[] = {
        {"person 95 up by the default step: the capacity, not 105", true, 95, true, 0, 100},
        {"person 50 up by 20", true, 50, true, 20, 70},
        {"person 100 up: stays", true, 100, true, 10, 100},
        {"person 50 down by the default step", true, 50, false, 0, 40},
        {"person 20 down by 30: the least amount", true, 20, false, 30, 1},
        {"person 30 down by 30: the least amount", true, 30, false, 30, 1},
        {"material 3 up by the default step", false, 3, true, 0, 4},
        {"material 3 up by 2.5", false, 3, true, 2.5, 5.5},
        {"material 3 up by -3: one unit", false, 3, true, -3, 4},
        {"material 3 down by the default step", false, 3, false, 0, 2},
        {"material 3 down by 2", false, 3, false, 2, 1},
        {"material 3 down by 3: one unit", false, 3, false, 3, 1},
        {"material 3 down by 5: one unit", false, 3, false, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = c.person ? anna->uniqueID() : cement->uniqueID();
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(id);
        milestone->setAssigment(c.start, id);
        ASSERT_EQ(milestone->assignments().at(id), c.start);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        if (c.up)
            milestone->addAssigment(c.step, id);
        else
            milestone->minusAssigment(c.step, id);
        EXPECT_EQ(milestone->assignments().at(id), c.expected);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.expected == c.start ? 0 : 1);
    }
}

TEST_F(MileStoneAssignmentTest, TheResourceCostIsTheCostPerUse)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStone(QStringLiteral("M"), group->uniqueID());
    milestone->father(group->uniqueID());
    Staff* anna = addPerson();
    anna->setCostToUse(50);
    anna->setCostPerHour(10);
    Staff* ben = addPerson(QStringLiteral("Ben"));
    Materials* cement = addMaterial();
    cement->setCostToUse(2);
    Announcements announced(*milestone, {QStringLiteral("resourcesCost")});

    milestone->addResourceWithID(anna->uniqueID());
    EXPECT_EQ(milestone->resourcesCost(), 50);
    milestone->setAssigment(40, anna->uniqueID());
    milestone->addResourceWithID(cement->uniqueID());
    milestone->setAssigment(3, cement->uniqueID());
    milestone->addResourceWithID(ben->uniqueID());
    milestone->setAssigment(60, ben->uniqueID());
    // 40 / 100 x 50 for Anna, no hours on a milestone; 3 x 2 for the cement.
    EXPECT_EQ(milestone->resourcesCost(), 26);
    EXPECT_EQ(milestone->totalCost(), 26);
    EXPECT_EQ(group->resourcesCost(), 26);
    EXPECT_EQ(milestone->assigmentCostForResource(anna->uniqueID()), 50);
    EXPECT_EQ(milestone->assigmentCostForResource(cement->uniqueID()), 6);
    EXPECT_EQ(milestone->assigmentCostForResource(4242), 0);
    EXPECT_EQ(milestone->assigmentEffortForResource(anna->uniqueID()), 0);
    EXPECT_FLOAT_EQ(milestone->sumAssigmentsUnits(), 100);
    EXPECT_FALSE(announced.of(QStringLiteral("resourcesCost")).empty());

    milestone->removeResourceWithID(cement->uniqueID());
    EXPECT_EQ(milestone->resourcesCost(), 20);
    EXPECT_EQ(group->resourcesCost(), 20);
    EXPECT_FALSE(cement->tasks().count(milestone->uniqueID()));
}

TEST_F(MileStoneAssignmentTest, APersonsWorkingTimePlacesTheDateAgain)
{
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    Task* next = addTask(QStringLiteral("Next"));
    link(milestone, next);
    // The end of a day, as an edit places it.
    milestone->startDate(tue(17));
    ASSERT_EQ(milestone->startDate(), tue(17));
    ASSERT_EQ(next->startDate(), wed(8));

    PostCounter posts({Notifications::ChangeTask, Notifications::UndoManagerAddChanges});
    milestone->addResourceWithID(anna->uniqueID());
    // On a person's line the date is placed as a start: the next morning.
    EXPECT_EQ(milestone->startDate(), wed(8));
    EXPECT_EQ(next->startDate(), wed(8));
    EXPECT_GE(posts.count(Notifications::ChangeTask), 1);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);

    milestone->startDate(wed(17));
    ASSERT_EQ(milestone->startDate(), wed(17));
    milestone->setAssigment(50, anna->uniqueID());
    EXPECT_EQ(milestone->startDate(), thu(8));
    EXPECT_EQ(next->startDate(), thu(8));

    // Back on the project calendar.
    milestone->startDate(thu(17));
    ASSERT_EQ(milestone->startDate(), thu(17));
    milestone->removeResourceWithID(anna->uniqueID());
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(milestone->startDate(), at(2024, 3, 8, 8));
    EXPECT_FALSE(anna->tasks().count(milestone->uniqueID()));
}

TEST_F(MileStoneAssignmentTest, APersonNewToTheTimeLinesRebuildsThem)
{
    const struct {
        const char* name;
        bool blocked;
        int reloads;
    } cases[] = {
        {"in a plain edit the views reload", false, 1},
        {"during a block operation they wait", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* person = addPerson(QStringLiteral("New"));
        MileStone* first = addMileStone();
        MileStone* second = addMileStone();
        project->setBlockOperation(c.blocked);
        PostCounter posts({Notifications::ReloadAllInGantView});
        first->addResourceWithID(person->uniqueID());
        EXPECT_EQ(posts.count(Notifications::ReloadAllInGantView), c.reloads);
        // The second time the lines already know the person.
        second->addResourceWithID(person->uniqueID());
        EXPECT_EQ(posts.count(Notifications::ReloadAllInGantView), c.reloads);
        project->setBlockOperation(false);
        EXPECT_EQ(second->effortLineID(), first->effortLineID());
    }
}

TEST_F(MileStoneAssignmentTest, RemovalsAnnounceAndPost)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        qint64 id;
        int changeTask;
    } cases[] = {
        {"a material", cement->uniqueID(), 1},
        {"a person", anna->uniqueID(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(c.id);
        Announcements announced(*milestone, {QStringLiteral("resources"), QStringLiteral("resourcesValue")});
        PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                           Notifications::UndoManagerAddChanges});
        milestone->removeResourceWithID(c.id);
        EXPECT_TRUE(milestone->assignments().empty());
        EXPECT_TRUE(milestone->orderResources().empty());
        EXPECT_FALSE(project->resourceFromID(c.id)->tasks().count(milestone->uniqueID()));
        EXPECT_EQ(posts.count(Notifications::ChangeTask), c.changeTask);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
        EXPECT_EQ(announced.of(QStringLiteral("resources")), BeforeAndAfter);
        EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")), BeforeAndAfter);

        posts.clear();
        milestone->removeResourceWithID(c.id);
        EXPECT_TRUE(posts.posted().isEmpty());
    }
}

TEST_F(MileStoneAssignmentTest, ARemovalDuringABlockOperationLeavesTheLinesAlone)
{
    Staff* anna = addPerson();
    MileStone* milestone = addMileStone();
    milestone->addResourceWithID(anna->uniqueID());
    // The end of a day: a re-placing would move it to the next morning.
    milestone->startDate(tue(17));
    ASSERT_EQ(milestone->startDate(), tue(17));
    project->setBlockOperation(true);
    PostCounter posts({Notifications::ReloadAllInGantView, Notifications::ChangeTask});
    milestone->removeResourceWithID(anna->uniqueID());
    project->setBlockOperation(false);
    EXPECT_TRUE(milestone->assignments().empty());
    EXPECT_EQ(milestone->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(milestone->startDate(), tue(17));
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(MileStoneAssignmentTest, AnAssignmentWhoseResourceIsGoneIsDropped)
{
    MileStone* milestone = addMileStone();
    milestone->assignments()[4242] = 5;
    milestone->sortedResources();
    milestone->removeResourceWithID(4242);
    EXPECT_TRUE(milestone->assignments().empty());
    EXPECT_TRUE(milestone->orderResources().empty());
}

TEST_F(MileStoneAssignmentTest, AssignmentTexts)
{
    Staff* anna = addPerson(QStringLiteral("Anna"), 100);
    Staff* chief = addPerson(QStringLiteral("Chief"), 250);
    Materials* cement = addMaterial();
    const struct {
        const char* name;
        qint64 id;
        double amount;
        const char* info;
        const char* assigned;
    } cases[] = {
        {"a person at full capacity", anna->uniqueID(), 100, "Anna", " 100% assigned"},
        {"a person at half", anna->uniqueID(), 50, "Anna [50% of 100%]", " 50% assigned"},
        {"a half percent rounds away from zero", anna->uniqueID(), 49.5, "Anna [50% of 100%]", " 50% assigned"},
        {"a person of 250 units at all of them", chief->uniqueID(), 250, "Chief", " 250% assigned"},
        {"a person of 250 units at 100", chief->uniqueID(), 100, "Chief [100% of 250%]", " 100% assigned"},
        {"one unit", cement->uniqueID(), 1, "Cement", "1 units assigned"},
        {"1.4 units", cement->uniqueID(), 1.4, "Cement", "1 units assigned"},
        {"many units", cement->uniqueID(), 1500, "Cement [1 500]", "1 500 units assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MileStone* milestone = addMileStone();
        milestone->addResourceWithID(c.id);
        milestone->setAssigment(c.amount, c.id);
        EXPECT_EQ(milestone->infoStringForResource(c.id).toStdString(), c.info);
        EXPECT_EQ(milestone->assigmentStringValueForResourceID(c.id).toStdString(), c.assigned);
        EXPECT_TRUE(milestone->infoStringForResource(4242).isEmpty());
        EXPECT_TRUE(milestone->assigmentStringValueForResourceID(4242).isEmpty());
    }
}

} // namespace
