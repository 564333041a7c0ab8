/*
 * Builds small outline trees from model items and checks which rows they show, how child lists
 * begin and how depth is counted. The fixture ties a node to its item and its parent, and the
 * tests then walk or inspect the result. Collapsing is set on the group item, and the walk that
 * collects the rows marks the node, so a node's mark tells something only after a walk.
 */
#include "ModelFixture.h"

#include "BranchTreeProject.h"

namespace {

class BranchTreeProjectTest : public ModelTest {
protected:
    // Shares ownership of the nodes, so the raw pointers that node() hands out stay valid for the
    // whole test. Creation order is kept, and visibleRows() takes the order of the first-level
    // rows from it.
    std::vector<std::shared_ptr<BranchTreeProject>> nodes;

    // Fills a node the way the outline tree is built: depth from the parent,
    // group nodes for groups, placed at the end of the parent's lists.
    BranchTreeProject* node(TaskProtocolMTG* item, BranchTreeProject* parent = nullptr)
    {
        auto made = std::make_shared<BranchTreeProject>();
        made->setTask(item);
        if (parent) {
            made->setParent(parent);
            // The parent's depth is read without a check, so it must be set already: a first-level
            // node has 0, its child 1, its grandchild 2.
            made->setLavel(*parent->lavel() + 1);
        } else {
            made->setLavel(0);
        }
        // Must come before children are added: marking a node starts both child lists empty, so a
        // later call would drop their contents. A parent has to be a group, as a node never marked
        // has no lists to push into.
        if (item->kind() == TaskType::Group)
            made->setGroupe(true);
        if (parent) {
            // Both lists grow together, so one index names the child node here and its item there.
            parent->mutableChildrens()->push_back(made);
            parent->mutableChildrensObjects()->push_back(item);
        }
        nodes.push_back(made);
        return made.get();
    }
    // The rows of the first-level nodes, in the order of the flat list.
    std::vector<TaskProtocolMTG*> visibleRows()
    {
        std::vector<BranchTreeProject*> rows;
        // Deeper nodes are reached through their parents; starting a walk at them too would list
        // them twice. Each walk appends to rows, so the branches follow one another.
        for (const auto& each : nodes) {
            if (each->lavel() == 0)
                each->appendVisibleBranches(rows);
        }
        std::vector<TaskProtocolMTG*> items;
        for (const BranchTreeProject* row : rows)
            items.push_back(row->task());
        return items;
    }
};

TEST_F(BranchTreeProjectTest, CollapsedGroupsShowAsOneRow)
{
    Task* top = addTask(QStringLiteral("Top"));
    Group* g = addGroup(QStringLiteral("G"));
    Task* g1 = addTask(QStringLiteral("G1"), g->uniqueID());
    Group* inner = addGroup(QStringLiteral("Inner"), g->uniqueID());
    Task* innerChild = addTask(QStringLiteral("Inner child"), inner->uniqueID());
    Group* h = addGroup(QStringLiteral("H"));
    Group* hidden = addGroup(QStringLiteral("Inside H"), h->uniqueID());
    MileStone* hiddenLeaf = addMileStone(QStringLiteral("Leaf"), hidden->uniqueID());

    node(top);
    BranchTreeProject* gNode = node(g);
    node(g1, gNode);
    BranchTreeProject* innerNode = node(inner, gNode);
    node(innerChild, innerNode);
    BranchTreeProject* hNode = node(h);
    BranchTreeProject* hiddenNode = node(hidden, hNode);
    node(hiddenLeaf, hiddenNode);

    // A collapsed group keeps its own row and loses those below it. With both collapsed, Inner
    // hides one row and H two, which leaves five of the eight.
    const struct {
        const char* name;
        bool innerCollapsed;
        bool hCollapsed;
        std::vector<TaskProtocolMTG*> rows;
    } cases[] = {
        {"all open", false, false, {top, g, g1, inner, innerChild, h, hidden, hiddenLeaf}},
        {"H collapsed", false, true, {top, g, g1, inner, innerChild, h}},
        {"nested group collapsed", true, false, {top, g, g1, inner, h, hidden, hiddenLeaf}},
        {"both collapsed", true, true, {top, g, g1, inner, h}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one tree, so the marks of the last walk are cleared and the checks below
        // see only what this case's walk set.
        for (const auto& each : nodes)
            each->setCollapsed(false);
        inner->setCollapsedInUI(c.innerCollapsed);
        h->setCollapsedInUI(c.hCollapsed);
        EXPECT_EQ(visibleRows(), c.rows);
        EXPECT_EQ(innerNode->collapsed(), c.innerCollapsed);
        EXPECT_EQ(hNode->collapsed(), c.hCollapsed);
        EXPECT_FALSE(gNode->collapsed());
        // Nodes below a collapsed group are not walked, so not marked.
        EXPECT_FALSE(hiddenNode->collapsed());
    }
}

TEST_F(BranchTreeProjectTest, GroupNodeWithoutChildListIsOneRow)
{
    Group* group = addGroup();
    group->setCollapsedInUI(true);
    BranchTreeProject* groupNode = node(group);
    // Marking the group gave it an empty list; now it has none at all, which the walk must accept.
    groupNode->setChildrens(std::nullopt);
    std::vector<BranchTreeProject*> rows;
    groupNode->appendVisibleBranches(rows);
    EXPECT_EQ(rows, std::vector<BranchTreeProject*>{groupNode});
    // The item is collapsed in the UI, yet without a child list the walk leaves the node unmarked.
    EXPECT_FALSE(groupNode->collapsed());
}

TEST_F(BranchTreeProjectTest, MarkingAGroupNodeStartsEmptyChildLists)
{
    BranchTreeProject plain;
    EXPECT_FALSE(plain.childrens().has_value());
    EXPECT_FALSE(plain.childrensObjects().has_value());

    Group* group = addGroup();
    BranchTreeProject* groupNode = node(group);
    node(addTask(QStringLiteral("Child"), group->uniqueID()), groupNode);
    ASSERT_EQ(groupNode->childrens()->size(), 1u);
    ASSERT_EQ(groupNode->childrensObjects()->size(), 1u);
    // The first round drops the child. The second starts from empty lists and shows that unmarking
    // keeps them present and empty instead of removing them.
    for (bool value : {true, false}) {
        groupNode->setGroupe(value);
        EXPECT_EQ(groupNode->groupe(), value);
        ASSERT_TRUE(groupNode->childrens().has_value());
        ASSERT_TRUE(groupNode->childrensObjects().has_value());
        EXPECT_TRUE(groupNode->childrens()->empty());
        EXPECT_TRUE(groupNode->childrensObjects()->empty());
    }
}

TEST_F(BranchTreeProjectTest, DepthFollowsTheParent)
{
    EXPECT_EQ(BranchTreeProject().lavel(), -1);
    Group* outer = addGroup();
    Group* middle = addGroup(QStringLiteral("Middle"), outer->uniqueID());
    Task* leaf = addTask(QStringLiteral("Leaf"), middle->uniqueID());
    BranchTreeProject* outerNode = node(outer);
    BranchTreeProject* middleNode = node(middle, outerNode);
    BranchTreeProject* leafNode = node(leaf, middleNode);
    EXPECT_EQ(outerNode->lavel(), 0);
    EXPECT_EQ(middleNode->lavel(), 1);
    EXPECT_EQ(leafNode->lavel(), 2);
    EXPECT_EQ(leafNode->parent(), middleNode);
    EXPECT_EQ(outerNode->parent(), nullptr);
}

} // namespace
