/*
 * Checks the lists of items that LinkCandidates offers as predecessors or successors of an item.
 * The tests on small outlines compare the offered titles with lists worked out by hand. The
 * damaged-file test and the random plans also compare them with ruleByRule, a slow second answer
 * built from the model's own reachability search, outline sort and loop check. Results travel as
 * item IDs and are turned into titles just before comparing, so a failure prints readable names.
 * Where order matters in the small outlines, the items are created first, then placed in rows, and
 * only then queried.
 */
#include "ModelFixture.h"

#include "LinkCandidates.h"
#include "LoopCheck.h"
#include "TaskOrderings.h"

#include <QStringList>

#include <random>
#include <set>

namespace {

class LinkCandidatesTest : public ModelTest {
protected:
    // Puts the items into the outline's rows in this order.
    void placeInRows(const std::vector<TaskProtocolMTG*>& items)
    {
        // Rows are numbered from 0 without gaps, so the order of the vector becomes the order in
        // which the expected lists below name the items.
        qint64 row = 0;
        for (TaskProtocolMTG* item : items)
            item->setCurentPosition(row++);
        // The WBS strings are formed once all positions are set; formed earlier, they would still
        // reflect the old rows, and ruleByRule sorts by them.
        project->formWBSStrings();
    }
    // Each ID must belong to an item of the project, because the lookup result is dereferenced
    // without a check. The order of the IDs is kept, so comparing two title lists also compares
    // their order.
    QStringList titles(const std::vector<qint64>& ids) const
    {
        QStringList list;
        for (qint64 id : ids)
            list.append(project->taskFromIDInt(id)->title());
        return list;
    }
    QStringList predecessorsOf(const TaskProtocolMTG* item) const
    {
        return titles(LinkCandidates::predecessors(*project, item->uniqueID()));
    }
    QStringList successorsOf(const TaskProtocolMTG* item) const
    {
        return titles(LinkCandidates::successors(*project, item->uniqueID()));
    }

    // The list as the rules read one by one: every item in outline order,
    // less the item, what it holds, the groups holding it, what its links
    // lead to (or come from), its finish-to-start partners on that side and
    // every item the model's loop check refuses.
    std::vector<qint64> ruleByRule(qint64 itemID, bool predecessors)
    {
        TaskProtocolMTG* self = project->taskFromIDInt(itemID);
        const std::vector<TaskProtocolMTG*> sorted = TaskOrderings(*project).tasksSortedByWBS(project->items());
        std::vector<TaskProtocolMTG*> reached;
        QSet<qint64> visited;
        // The flag also sets the direction of the search. For predecessors it gathers what the
        // item's links lead to, since a link from there back into the item would close a loop; for
        // successors it gathers what they come from.
        LoopCheck::collectReachable(*project, *self, reached, visited, predecessors);
        std::set<qint64> excluded;
        for (const TaskProtocolMTG* item : reached)
            excluded.insert(item->uniqueID());
        std::vector<qint64> offered;
        for (TaskProtocolMTG* other : sorted) {
            const qint64 id = other->uniqueID();
            if (id == itemID)
                continue;
            const Group* selfGroup = self->asGroup();
            const Group* otherGroup = other->asGroup();
            // Containment is tested both ways: a group is offered nothing it holds at any depth,
            // and an item is offered no group around it. asGroup() gives null for tasks and
            // milestones, which skips that half of the test.
            if ((selfGroup && selfGroup->isAncestorFor(id)) || (otherGroup && otherGroup->isAncestorFor(itemID))
                || excluded.count(id))
                continue;
            // An item already tied to this one by a finish-to-start link on the asked side is left
            // out, as offering it would propose the same link again. Links of other types do not
            // count, and neither does a finish-to-start link in the other direction.
            bool partner = false;
            for (qint64 linkID : other->relations()) {
                const Relation* link = project->relation(linkID);
                if (!link || link->typeOfRelation() != Relation::FS)
                    continue;
                if (predecessors && link->from() == id && link->to() == itemID)
                    partner = true;
                if (!predecessors && link->from() != id && link->to() == id && link->from() == itemID)
                    partner = true;
            }
            if (partner)
                continue;
            // The candidate is the start of the imagined link when predecessors are asked for and
            // its end when successors are, so the two IDs change places. With A asked for
            // predecessors and B as candidate, the link tried is B to A.
            const bool loop = predecessors ? Relation::checkLoopFrom(id, itemID, Relation::FS, &document)
                                           : Relation::checkLoopFrom(itemID, id, Relation::FS, &document);
            if (!loop)
                offered.push_back(id);
        }
        return offered;
    }
};

} // namespace

TEST_F(LinkCandidatesTest, GroupsOfferNothingTheyHoldAndNothingHoldingThem)
{
    Group* outer = addGroup(QStringLiteral("Outer"));
    Group* inner = addGroup(QStringLiteral("Inner"), outer->uniqueID());
    Task* deep = addTask(QStringLiteral("Deep"), inner->uniqueID());
    Task* beside = addTask(QStringLiteral("Beside"), outer->uniqueID());
    Task* free = addTask(QStringLiteral("Free"));
    placeInRows({outer, inner, deep, beside, free});

    // The outline has no links, so containment alone decides and both directions must give the
    // same lists.
    for (bool predecessors : {true, false}) {
        SCOPED_TRACE(predecessors);
        const auto offered = [&](const TaskProtocolMTG* item) {
            return predecessors ? predecessorsOf(item) : successorsOf(item);
        };
        EXPECT_EQ(offered(outer), QStringList{QStringLiteral("Free")});
        // Inner loses itself, Outer around it and Deep inside it; of the five items Beside and
        // Free remain. Deep ends up with the same two, because both of its enclosing groups drop
        // out.
        EXPECT_EQ(offered(inner), (QStringList{QStringLiteral("Beside"), QStringLiteral("Free")}));
        EXPECT_EQ(offered(deep), (QStringList{QStringLiteral("Beside"), QStringLiteral("Free")}));
        // Free lies in no group, so groups and their contents are all offered to it, in row order
        // and without regard to nesting.
        EXPECT_EQ(offered(free), (QStringList{QStringLiteral("Outer"), QStringLiteral("Inner"), QStringLiteral("Deep"),
                                              QStringLiteral("Beside")}));
        EXPECT_EQ(offered(beside).contains(QStringLiteral("Outer")), false);
    }
}

TEST_F(LinkCandidatesTest, ItemsLinksLeadToAndFromAreNotOffered)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Task* c = addTask(QStringLiteral("C"));
    Task* d = addTask(QStringLiteral("D"));
    placeInRows({a, b, c, d});
    // Without a type argument the link is finish-to-start, which the check on B's predecessors
    // relies on.
    link(a, b);
    link(b, c, Relation::SS);
    // The links run from A to B to C, so a link from B or C into A would close a loop. The
    // start-to-start link counts for this as much as the finish-to-start one.
    EXPECT_EQ(predecessorsOf(a), QStringList{QStringLiteral("D")});
    EXPECT_EQ(successorsOf(c), QStringList{QStringLiteral("D")});
    // A is an FS partner of B already; C leads back to B.
    EXPECT_EQ(predecessorsOf(b), QStringList{QStringLiteral("D")});
    // C stays on offer although B is linked to it, because a start-to-start link makes no partner.
    // A is missing since B's links come from it.
    EXPECT_EQ(successorsOf(b), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
}

TEST_F(LinkCandidatesTest, OnlyAFinishToStartLinkMakesAPartner)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    Relation* finishes = link(a, b, Relation::FF);
    EXPECT_EQ(predecessorsOf(b), QStringList{QStringLiteral("A")});
    EXPECT_EQ(successorsOf(a), QStringList{QStringLiteral("B")});
    // Changing the type of the existing link is enough to drop both items from each other's lists,
    // so the lists must follow the links as they are at the time of the call.
    finishes->setTypeOfRelation(Relation::FS);
    EXPECT_EQ(predecessorsOf(b), QStringList{});
    EXPECT_EQ(successorsOf(a), QStringList{});
}

TEST_F(LinkCandidatesTest, LinksIntoAndOutOfGroupsCountForWhatTheyHold)
{
    Task* before = addTask(QStringLiteral("Before"));
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* inside = addTask(QStringLiteral("Inside"), phase->uniqueID());
    Task* after = addTask(QStringLiteral("After"));
    placeInRows({before, phase, inside, after});
    link(before, phase);
    link(phase, after);
    // Inside follows Before through its group and leads on to After.
    EXPECT_EQ(successorsOf(inside), QStringList{QStringLiteral("After")});
    EXPECT_FALSE(successorsOf(inside).contains(QStringLiteral("Before")));
    EXPECT_FALSE(predecessorsOf(inside).contains(QStringLiteral("After")));
    // Before is linked to Phase and not to Inside itself, so it is no partner of Inside and may
    // still be linked to it directly. The same reason keeps After among the successors.
    EXPECT_EQ(predecessorsOf(inside), QStringList{QStringLiteral("Before")});
}

// A damaged file may name a parent that does not list the item among its
// children: the item still lies inside its parent, as the model's rules read it.
TEST_F(LinkCandidatesTest, AParentThatLostTrackOfItsChildStillHoldsIt)
{
    Group* phase = addGroup(QStringLiteral("Phase"));
    Task* stray = addTask(QStringLiteral("Stray"));
    Task* other = addTask(QStringLiteral("Other"));
    placeInRows({phase, stray, other});
    // Sets the parent on the child's side only; the assertion below confirms that Phase does not
    // list Stray, without which the test would check an ordinary outline.
    stray->setFather(phase->uniqueID());
    ASSERT_FALSE(phase->allChildrens().count(stray->uniqueID()));
    for (bool predecessors : {true, false}) {
        SCOPED_TRACE(predecessors);
        const std::vector<qint64> fromPhase = predecessors ? LinkCandidates::predecessors(*project, phase->uniqueID())
                                                           : LinkCandidates::successors(*project, phase->uniqueID());
        const std::vector<qint64> fromStray = predecessors ? LinkCandidates::predecessors(*project, stray->uniqueID())
                                                           : LinkCandidates::successors(*project, stray->uniqueID());
        EXPECT_EQ(titles(fromPhase), titles(ruleByRule(phase->uniqueID(), predecessors)));
        EXPECT_EQ(titles(fromStray), titles(ruleByRule(stray->uniqueID(), predecessors)));
        // A fixed list stands beside the comparison with ruleByRule, so an error shared by both
        // answers would still show. Stray is missing from it because it counts as lying inside
        // Phase.
        EXPECT_EQ(titles(fromPhase), QStringList{QStringLiteral("Other")});
    }
}

TEST_F(LinkCandidatesTest, ListTextsAndCompletion)
{
    Task* a = addTask(QStringLiteral("Build"));
    Task* design = addTask(QStringLiteral("Design"));
    Task* deploy = addTask(QStringLiteral("deploy"));
    placeInRows({a, design, deploy});
    EXPECT_EQ(LinkCandidates::entryText(12, QStringLiteral("Design")), QStringLiteral("12. Design"));
    // Build itself is not in the list, which leaves Design and then deploy, in row order.
    const std::vector<qint64> offered = LinkCandidates::predecessors(*project, a->uniqueID());
    // Typed text is matched against the start of the titles without regard to case, and the title
    // comes back in its own spelling: "DEP" gives "deploy". An empty text gives the first offered
    // title, and a text that fits none gives an empty string.
    EXPECT_EQ(LinkCandidates::completion(*project, offered, QStringLiteral("des")), QStringLiteral("Design"));
    EXPECT_EQ(LinkCandidates::completion(*project, offered, QStringLiteral("DEP")), QStringLiteral("deploy"));
    EXPECT_EQ(LinkCandidates::completion(*project, offered, QString()), QStringLiteral("Design"));
    EXPECT_EQ(LinkCandidates::completion(*project, offered, QStringLiteral("x")), QString());
    // Before a list was built nothing completes.
    EXPECT_EQ(LinkCandidates::completion(*project, {}, QStringLiteral("des")), QString());
}

// IDs that belong to no item, negative ones included, give an empty list instead of a failure.
TEST_F(LinkCandidatesTest, AnUnknownItemHasNoCandidates)
{
    addTask(QStringLiteral("A"));
    EXPECT_TRUE(LinkCandidates::predecessors(*project, 4242).empty());
    EXPECT_TRUE(LinkCandidates::successors(*project, -1).empty());
}

// Random outlines of tasks, milestones and nested groups with random links
// of every type: the one walk gives the lists the rules give one by one.
TEST_F(LinkCandidatesTest, OneWalkMatchesTheRulesOnRandomPlans)
{
    // The fixed seed makes the generator deliver the same numbers on every run, so a failing round
    // can be repeated.
    std::mt19937 random(3117);
    // Both bounds are included: pick(2) gives 0, 1 or 2. Callers choosing from a vector therefore
    // pass its size minus one.
    const auto pick = [&](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
    // The totals guard against a hollow success, since comparing nothing but empty lists, or
    // nothing but full ones, would pass every round.
    int offeredTotal = 0;
    int refusedTotal = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // The framework calls SetUp once before the test body, so the loop has to call it for each
        // round. The vectors of items and groups start empty along with it.
        SetUp();
        std::vector<TaskProtocolMTG*> items;
        std::vector<qint64> groups;
        const int count = 8 + pick(24);
        for (int i = 0; i < count; ++i) {
            // One item in three goes to the top level (-1), as does every item made before the
            // first group. The others go into a group created earlier, so groups can nest but
            // cannot contain themselves.
            const qint64 father = groups.empty() || pick(2) == 0 ? -1 : groups[static_cast<std::size_t>(pick(int(groups.size()) - 1))];
            const int kind = pick(5);
            if (kind == 0) {
                Group* group = addGroup(QStringLiteral("G%1").arg(i), father);
                groups.push_back(group->uniqueID());
                items.push_back(group);
            } else if (kind == 1) {
                items.push_back(addMileStone(QStringLiteral("M%1").arg(i), father));
            } else {
                items.push_back(addTask(QStringLiteral("T%1").arg(i), father));
            }
        }
        const int links = pick(2 * count);
        for (int k = 0; k < links; ++k) {
            const TaskProtocolMTG* a = items[static_cast<std::size_t>(pick(count - 1))];
            const TaskProtocolMTG* b = items[static_cast<std::size_t>(pick(count - 1))];
            // Both ends are drawn from the same items, so they may even be the same one. The
            // result is ignored: whatever links the plan holds afterwards are what both answers
            // are compared on.
            Relation::createDefaultFrom(a->uniqueID(), b->uniqueID(), connectTypeFromStored(pick(3)), &document);
        }
        for (const TaskProtocolMTG* item : items) {
            for (bool predecessors : {true, false}) {
                const std::vector<qint64> expected = ruleByRule(item->uniqueID(), predecessors);
                const std::vector<qint64> walked = predecessors
                    ? LinkCandidates::predecessors(*project, item->uniqueID())
                    : LinkCandidates::successors(*project, item->uniqueID());
                // Titles carry the item's running number and are unique within a round, so equal
                // titles mean equal items. The assertion ends the test at the first mismatch, with
                // the round and the item in its message.
                ASSERT_EQ(titles(walked), titles(expected))
                    << (predecessors ? "predecessors of " : "successors of ") << item->title().toStdString();
                offeredTotal += static_cast<int>(expected.size());
                // The item itself is not counted: with 8 items and 5 offered, 2 were refused.
                refusedTotal += count - 1 - static_cast<int>(expected.size());
            }
        }
    }
    // The plans exercise both answers.
    EXPECT_GT(offeredTotal, 1000);
    EXPECT_GT(refusedTotal, 1000);
}
