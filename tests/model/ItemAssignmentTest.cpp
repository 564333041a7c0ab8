/*
 * Checks how a plan item takes, changes and gives up resources, with each test run once per kind
 * in LeafKinds. A test makes people and materials through the fixture, assigns them with
 * addResourceWithID, edits the amounts with setAssigment or the nudges addAssigment and
 * minusAssigment, and reads the result from the item and from the resource. People and materials
 * often share a table of cases, because the same calls hold them to different limits. PostCounter
 * and Announcements record from the moment they are made, so they are set up after the preparation
 * and just before the call under test.
 */
#include "ItemKinds.h"

#include <functional>

namespace {

// The suite adds nothing to the common fixture but a name of its own. Since the base depends on K,
// the test bodies must reach its members through this->, or the names are not found.
template <typename K>
class ItemAssignmentTest : public ItemKindTest<K> {};
TYPED_TEST_SUITE(ItemAssignmentTest, LeafKinds, KindName);

TYPED_TEST(ItemAssignmentTest, AnAssignmentTakesTheResourcesDefaultAmountAndNoUndoStep)
{
    // A person's first amount is the unit cut down to whole percents and capped at 100: 250 gives
    // 100, 60 stays 60, 80.7 gives 80. A material starts at one unit, and its `unit` column is not
    // used.
    const struct {
        const char* name;
        bool material;
        double unit;
        double amount;
    } cases[] = {
        {"a person of 250 units takes one", false, 250, 100},
        {"a full-time person", false, 100, 100},
        {"a part-time person", false, 60, 60},
        {"a person at half time", false, 50, 50},
        {"a person of 80.7 units: whole percents", false, 80.7, 80},
        {"a material: one unit", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id =
            c.material ? this->addMaterial()->uniqueID() : this->addPerson(QStringLiteral("P"), c.unit)->uniqueID();
        auto* item = this->addItem();
        // Made after the item and the resource, so nothing posted while they were set up can reach
        // the counts below.
        Announcements announced(*item, {QStringLiteral("resourcesValue")});
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        item->addResourceWithID(id);
        EXPECT_EQ(item->assignments(), (std::map<qint64, double>{{id, c.amount}}));
        EXPECT_EQ(item->orderResources(), std::vector<qint64>{id});
        // The assignment is kept on both sides: the resource lists the item's id among its tasks,
        // which the removal test expects to be undone again.
        EXPECT_TRUE(this->project->resourceFromID(id)->tasks().count(item->uniqueID()));
        // Assigning refreshes the side views once but records no undo step, unlike a change of the
        // amount through setAssigment.
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        EXPECT_EQ(posts.posted().last(), Notifications::RefrashSideInfoViews);
        EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")), BeforeAndAfter);
        // Only people enter the line key.
        EXPECT_EQ(item->effortLineID() == QStringLiteral("None"), c.material);

        // Again, or an id that names no resource: nothing at all.
        const std::optional<double> start = item->startDate();
        // The post list is emptied so that it speaks only for the two calls below. The
        // announcements are not cleared, so their size must stay at the two (before and after) of
        // the first assignment.
        posts.clear();
        item->addResourceWithID(id);
        item->addResourceWithID(4242);
        EXPECT_EQ(item->assignments().size(), 1u);
        EXPECT_TRUE(posts.posted().isEmpty());
        EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")).size(), 2u);
        EXPECT_EQ(item->startDate(), start);
    }
}

TYPED_TEST(ItemAssignmentTest, ResourcesAreKeptInAscendingOrderAndNameTheEffortLine)
{
    Materials* a = this->addMaterial(QStringLiteral("A"));
    Staff* b = this->addPerson(QStringLiteral("B"));
    Materials* c = this->addMaterial(QStringLiteral("C"));
    Staff* d = this->addPerson(QStringLiteral("D"));
    auto* item = this->addItem();
    // Assigned in the order D, C, A, B, so the ascending list expected below cannot simply be the
    // order of the calls.
    for (qint64 id : {d->uniqueID(), c->uniqueID(), a->uniqueID(), b->uniqueID()})
        item->addResourceWithID(id);
    item->setAssigment(40, b->uniqueID());
    EXPECT_EQ(item->orderResources(), (std::vector<qint64>{a->uniqueID(), b->uniqueID(), c->uniqueID(), d->uniqueID()}));
    // Each person adds a part of the form |id.amount| with one decimal: B at 40 gives 40.0 and D
    // keeps its default 100.0. The materials A and C leave no trace in the key.
    EXPECT_EQ(item->effortLineID(), QStringLiteral("|%1.40.0||%2.100.0|").arg(b->uniqueID()).arg(d->uniqueID()));

    item->removeResourceWithID(b->uniqueID());
    EXPECT_EQ(item->orderResources(), (std::vector<qint64>{a->uniqueID(), c->uniqueID(), d->uniqueID()}));
    // With the last person gone the key falls back to None, although two materials are still
    // assigned.
    item->removeResourceWithID(d->uniqueID());
    EXPECT_EQ(item->orderResources(), (std::vector<qint64>{a->uniqueID(), c->uniqueID()}));
    EXPECT_EQ(item->effortLineID(), QStringLiteral("None"));
}

TYPED_TEST(ItemAssignmentTest, AmountsAreBroughtWithinTheResourcesLimits)
{
    // `first` is the amount before the edit, `edit` the amount asked for and `stored` what must
    // come out. An undo step is due only if the stored amount moves: 120 on a person of unit 80
    // goes from 40 to 80 and counts, while 150 on a person of unit 100 ends at the 100 it already
    // had and does not. The floor is 1 for both sorts of resource, and a material stops at
    // 999999999.
    const struct {
        const char* name;
        bool material;
        double unit;
        double first;
        double edit;
        double stored;
        int undoSteps;
    } cases[] = {
        {"material 0: one unit", true, 0, 5, 0, 1, 1},
        {"material 2e9: the top", true, 0, 5, 2e9, 999999999, 1},
        {"material 2.5", true, 0, 5, 2.5, 2.5, 1},
        {"material 7.5 from one unit", true, 0, 1, 7.5, 7.5, 1},
        {"material at 1, to 0: the current amount", true, 0, 1, 0, 1, 0},
        {"person 120 of unit 80: the unit", false, 80, 40, 120, 80, 1},
        {"person 150 of unit 120: the unit", false, 120, 100, 150, 120, 1},
        {"person 0: the least amount", false, 120, 100, 0, 1, 1},
        {"person -20: the least amount", false, 100, 100, -20, 1, 1},
        {"person 0.5: the least amount", false, 100, 40, 0.5, 1, 1},
        {"person 60", false, 100, 100, 60, 60, 1},
        {"person 150 of unit 250", false, 250, 40, 150, 150, 1},
        {"person 150 of unit 100: the current amount", false, 100, 100, 150, 100, 0},
        {"person, the same amount", false, 100, 40, 40, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id =
            c.material ? this->addMaterial()->uniqueID() : this->addPerson(QStringLiteral("P"), c.unit)->uniqueID();
        auto* item = this->addItem();
        item->addResourceWithID(id);
        item->setAssigment(c.first, id);
        // A row proves nothing unless it starts from its own `first` amount, so the test stops
        // here if that was not stored.
        ASSERT_EQ(item->assignments().at(id), c.first);
        // A value that is no item's id, so the check further down can tell whether the edit marked
        // this item as the last one edited.
        this->project->setLastTaskEditedID(-1);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews,
                           Notifications::RefrashAssigment});
        item->setAssigment(c.edit, id);
        EXPECT_EQ(item->assignments().at(id), c.stored);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::RefrashAssigment), c.undoSteps);
        EXPECT_EQ(this->project->lastTaskEditedID(), c.undoSteps ? item->uniqueID() : -1);
        if (c.undoSteps == 0) {
            EXPECT_TRUE(posts.posted().isEmpty());
        } else {
            // Of the watched posts the undo step has to come first and the assignment refresh
            // last; an edit that changes nothing posts none of them.
            EXPECT_EQ(posts.posted().first(), Notifications::UndoManagerAddChanges);
            EXPECT_EQ(posts.posted().last(), Notifications::RefrashAssigment);
        }
    }
}

TYPED_TEST(ItemAssignmentTest, AnAmountOfAnUnassignedOrUnknownResourceIsLeftAlone)
{
    Staff* anna = this->addPerson();
    Materials* cement = this->addMaterial();
    auto* item = this->addItem();
    // A person and a material that exist but are not assigned here, and an id that no resource
    // has.
    const qint64 ids[] = {anna->uniqueID(), cement->uniqueID(), 4242};
    for (qint64 id : ids) {
        SCOPED_TRACE(id);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        item->setAssigment(50, id);
        // The nudges are tried with 0, which asks for the default step, and with a step of their
        // own, so both ways in must notice that there is no assignment to change.
        item->addAssigment(0, id);
        item->addAssigment(10, id);
        item->minusAssigment(0, id);
        item->minusAssigment(10, id);
        EXPECT_TRUE(item->assignments().empty());
        EXPECT_TRUE(posts.posted().isEmpty());
        EXPECT_EQ(this->project->lastTaskEditedID(), -1);
    }
}

TYPED_TEST(ItemAssignmentTest, AmountNudges)
{
    // Nudges up from a fraction differ by kind: see TaskAssignmentTest and MileStoneAssignmentTest.
    using Item = typename TestFixture::Item;
    // Wraps direction and step into one callable, so that a table row can hold both. The step is
    // captured by value because the callable outlives the call that made it.
    const auto up = [](double step) { return [step](Item* i, qint64 id) { i->addAssigment(step, id); }; };
    const auto down = [](double step) { return [step](Item* i, qint64 id) { i->minusAssigment(step, id); }; };
    // A step of zero or less means the default, 10 for a person and 1 for a material: 40 down by
    // -1 gives 30, and a material of 3 up by -3 gives 4. The result is then held within the
    // limits: 95 + 10 = 105 becomes 100, 5 - 10 = -5 becomes 1, and a material of 3 down by 3
    // becomes 1 instead of 0.
    const struct {
        const char* name;
        bool material;
        double first;
        std::function<void(Item*, qint64)> nudge;
        double stored;
    } cases[] = {
        {"person 40 up by the default step", false, 40, up(0), 50},
        {"person 40 down by the default step", false, 40, down(-1), 30},
        {"person 50 down by the default step", false, 50, down(0), 40},
        {"person 40.5 down by 5", false, 40.5, down(5), 35.5},
        {"person 50 up by 20", false, 50, up(20), 70},
        {"person 95 up by the default step: the capacity, not 105", false, 95, up(0), 100},
        {"person 100 up: stays", false, 100, up(10), 100},
        {"person 5 down by the default step: the least amount", false, 5, down(0), 1},
        {"person 20 down by 30: the least amount", false, 20, down(30), 1},
        {"person 30 down by 30: the least amount", false, 30, down(30), 1},
        {"material 3 up by the default step", true, 3, up(0), 4},
        {"material 3 up by 2.5", true, 3, up(2.5), 5.5},
        {"material 3 up by -3: one unit", true, 3, up(-3), 4},
        {"material 3 down by the default step", true, 3, down(0), 2},
        {"material 3 down by 2", true, 3, down(2), 1},
        {"material 3 down by 3: one unit", true, 3, down(3), 1},
        {"material 3 down by 5: one unit", true, 3, down(5), 1},
        {"material 1 down: stays", true, 1, down(0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = c.material ? this->addMaterial()->uniqueID() : this->addPerson()->uniqueID();
        auto* item = this->addItem();
        item->addResourceWithID(id);
        item->setAssigment(c.first, id);
        ASSERT_EQ(item->assignments().at(id), c.first);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        c.nudge(item, id);
        EXPECT_EQ(item->assignments().at(id), c.stored);
        // A nudge that is stopped at the limit where it started, such as 100 up by 10, is no edit
        // and takes no undo step.
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.stored == c.first ? 0 : 1);
    }
}

TYPED_TEST(ItemAssignmentTest, RemovingAMaterialKeepsTheDatesAndAnnounces)
{
    Materials* cement = this->addMaterial();
    auto* item = this->addItem();
    item->addResourceWithID(cement->uniqueID());
    item->setAssigment(3, cement->uniqueID());
    // Both dates are taken while the material is still assigned, to be compared after the removal.
    const std::optional<double> start = item->startDate();
    const std::optional<double> end = item->endDate();
    Announcements announced(*item, {QStringLiteral("resources"), QStringLiteral("resourcesValue")});
    PostCounter posts({Notifications::ChangeTask, Notifications::RefrashSideInfoViews,
                       Notifications::UndoManagerAddChanges});
    item->removeResourceWithID(cement->uniqueID());
    EXPECT_TRUE(item->assignments().empty());
    EXPECT_TRUE(item->orderResources().empty());
    EXPECT_FALSE(cement->tasks().count(item->uniqueID()));
    // The three units given above must be taken back from the material's own total as well, not
    // just from the item.
    EXPECT_EQ(cement->totalUses(), 0);
    EXPECT_EQ(posts.count(Notifications::ChangeTask), 1);
    EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
    EXPECT_EQ(posts.posted().last(), Notifications::RefrashSideInfoViews);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    EXPECT_EQ(announced.of(QStringLiteral("resources")), BeforeAndAfter);
    EXPECT_EQ(announced.of(QStringLiteral("resourcesValue")), BeforeAndAfter);
    EXPECT_EQ(item->startDate(), start);
    EXPECT_EQ(item->endDate(), end);

    // A second removal finds no assignment and must stay silent.
    posts.clear();
    item->removeResourceWithID(cement->uniqueID());
    EXPECT_TRUE(posts.posted().isEmpty());
}

} // namespace
