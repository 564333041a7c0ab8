/*
 * Checks the command state's answers against a slow, plain calculation of the same rules. For each
 * of 40 seeds buildRandom() fills a fresh project with an outline, links and resources, and
 * randomSelection() then draws 40 selections from its rows. Each selection goes both to
 * CommandState::compute() and to plainAnswers(), and the answers for moving, disconnecting and
 * resource marks must be equal. A rule changed on one side has to be changed on the other too.
 */
#include "OutlineFixture.h"

#include "CommandState.h"

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

// The command state reads the selection through shortcuts (row positions as
// indices, a group's rows counted from its children, links looked up in a
// hash set, one pass for the resource marks). Here the same rules are worked
// out the long way, from every row sorted, every link and every assignment
// of the plan, and the two must agree on random plans and selections.
namespace {

using Mark = CommandState::Mark;

// The flags start as false and are only ever raised, so one selected row that allows a move is
// enough. The marks get one entry per resource in the project's order.
struct PlainAnswers {
    bool up = false, down = false, left = false, right = false;
    bool disconnect = false;
    std::map<qint64, Mark> marks;
};

// Sorts the rows by position first, since the neighbour rules below take index i - 1 and i + 1 for
// the rows directly above and below.
PlainAnswers plainAnswers(const Project& project, const std::vector<qint64>& selection)
{
    PlainAnswers answers;
    std::vector<const TaskProtocolMTG*> rows;
    for (const TaskProtocolMTG* item : project.items())
        rows.push_back(item);
    std::sort(rows.begin(), rows.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    // Two sets on purpose: the first drops repeats but keeps unknown ids, the second holds only
    // ids with an item. A selection of 5, 5 and -7 gives two distinct ids and one chosen item.
    const std::set<qint64> distinct(selection.begin(), selection.end());
    std::set<qint64> chosen;
    for (qint64 id : distinct)
        if (project.taskFromID(id))
            chosen.insert(id);
    // Direct children only, in row order. Given a top row's father value it returns the top rows,
    // which lets the sibling rule work at that level too.
    const auto childrenOf = [&rows](qint64 father) {
        std::vector<const TaskProtocolMTG*> children;
        for (const TaskProtocolMTG* row : rows)
            if (row->father() == father)
                children.push_back(row);
        return children;
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TaskProtocolMTG* item = rows[i];
        if (!chosen.count(item->uniqueID()))
            continue;
        // A block can move up when the row above its first row is not selected; a block starting
        // at row 0 has no such row.
        if (i > 0 && !chosen.count(rows[i - 1]->uniqueID()))
            answers.up = true;
        if (i + 1 >= rows.size() || !chosen.count(rows[i + 1]->uniqueID())) {
            // The block's last row moves below what follows it: a group's
            // direct children count as rows after it.
            const std::size_t children = item->isGroup() ? childrenOf(item->uniqueID()).size() : 0;
            // With five rows, a selected group at row 2 with two children gives 2 + 1 + 2 = 5,
            // which is not below 5, so nothing follows it. A sixth row would allow the move.
            if (i + 1 + children < rows.size())
                answers.down = true;
        }
        bool top = true;
        // Climbs through the fathers. A row below a chosen group moves along with that group, so
        // it has no say in left and right. A father without an item ends the climb.
        for (qint64 father = item->father(); father >= 0;) {
            if (chosen.count(father)) {
                top = false;
                break;
            }
            const TaskProtocolMTG* above = project.taskFromID(father);
            father = above ? above->father() : -1;
        }
        if (!top)
            continue;
        if (item->father() >= 0)
            answers.left = true;
        // Moving right needs a sibling higher up, so the first child of a group doesn't allow it.
        for (const TaskProtocolMTG* sibling : childrenOf(item->father()))
            if (sibling->curentPosition() < item->curentPosition())
                answers.right = true;
    }

    if (distinct.size() >= 2)
        for (const auto& [id, link] : project.relations())
            if (chosen.count(link->from()) && chosen.count(link->to()))
                answers.disconnect = true;

    // Counts for each resource how many chosen items hold it. Only tasks and milestones count as
    // assignable; a group adds the resources of its direct children that are not groups, each
    // resource once however many children hold it.
    std::map<qint64, int> holders;
    int assignable = 0;
    for (qint64 id : chosen) {
        const TaskProtocolMTG* item = project.taskFromID(id);
        std::set<qint64> held;
        if (item->isGroup()) {
            for (const TaskProtocolMTG* child : childrenOf(id))
                if (!child->isGroup())
                    for (const auto& [resourceID, amount] : child->resources())
                        held.insert(resourceID);
        } else {
            ++assignable;
            for (const auto& [resourceID, amount] : item->resources())
                held.insert(resourceID);
        }
        for (qint64 resourceID : held)
            ++holders[resourceID];
    }
    for (qint64 resourceID : project.resourcesOrder()) {
        const int count = distinct.empty() ? 0 : holders[resourceID];
        // With two tasks chosen, a resource on both is On and one on a single task is Mixed. A
        // lone group whose child holds it has count 1 against 0 assignable items, so it is Mixed.
        // Zero is tested first, otherwise 0 of 0 would come out as On.
        answers.marks[resourceID] = count == 0 ? Mark::Off : count == assignable ? Mark::On : Mark::Mixed;
    }
    return answers;
}

class CommandStateAgreementTest : public OutlineTest {
protected:
    // An outline of `rows` rows: each row a group, task or milestone, as deep
    // as the row above allows; links run from earlier to later rows, so
    // there is no loop; three people and a material on some items.
    void buildRandom(QRandomGenerator& random, int rows)
    {
        QStringList tokens;
        int depth = 0;
        bool lastIsGroup = false;
        for (int i = 0; i < rows; ++i) {
            // Only a group can take a deeper row below it: after a group at depth 1 the next row
            // may be at 0 to 2, after a task at 0 to 1. The first row is always at depth 0.
            const int deepest = lastIsGroup ? depth + 1 : depth;
            depth = static_cast<int>(random.bounded(deepest + 1));
            const quint32 kind = random.bounded(10);
            // Three in ten rows are groups, one a milestone and six tasks. The row number keeps
            // titles unique, which the lookup by title further down relies on.
            const QString title = kind < 3 ? QStringLiteral("G%1").arg(i)
                                  : kind < 4 ? QStringLiteral("m%1").arg(i)
                                             : QStringLiteral("t%1").arg(i);
            lastIsGroup = kind < 3;
            // One dot per level: row 5 as a task at depth 2 is "..t5".
            tokens.append(QString(depth, QLatin1Char('.')) + title);
        }
        build(tokens.join(QLatin1Char(' ')));
        order.clear();
        for (const QString& token : tokens)
            order.push_back(id(QString(token).remove(QLatin1Char('.'))));
        std::vector<TaskProtocolMTG*> leaves;
        for (qint64 each : order)
            if (!project->taskFromID(each)->isGroup())
                leaves.push_back(project->taskFromID(each));
        if (leaves.size() >= 2) {
            // Up to half as many links as rows. A draw of the same item twice is skipped, and the
            // same pair can come up again.
            for (int k = 0; k < rows / 2; ++k) {
                const std::size_t a = random.bounded(static_cast<quint32>(leaves.size()));
                const std::size_t b = random.bounded(static_cast<quint32>(leaves.size()));
                if (a != b)
                    link(leaves[std::min(a, b)], leaves[std::max(a, b)]);
            }
        }
        std::vector<qint64> resources;
        for (const char* name : {"Ann", "Ben", "Cy"})
            resources.push_back(addPerson(QString::fromLatin1(name))->uniqueID());
        resources.push_back(addMaterial()->uniqueID());
        for (TaskProtocolMTG* leaf : leaves) {
            for (qint64 resourceID : resources) {
                if (random.bounded(3) != 0)
                    continue;
                // The call to add a resource belongs to the concrete types, so the item is
                // converted first.
                if (Task* task = leaf->asTask())
                    task->addResourceWithID(resourceID);
                else if (MileStone* milestone = leaf->asMileStone())
                    milestone->addResourceWithID(resourceID);
            }
        }
    }

    // Some rows in random order, now and then one twice or an id no item has.
    std::vector<qint64> randomSelection(QRandomGenerator& random) const
    {
        std::vector<qint64> selection;
        // From none to as many draws as there are rows. Rows are drawn with replacement, so
        // repeats occur here as well.
        const quint32 size = random.bounded(static_cast<quint32>(order.size() + 1));
        for (quint32 k = 0; k < size; ++k)
            selection.push_back(order[random.bounded(static_cast<quint32>(order.size()))]);
        if (!selection.empty() && random.bounded(8) == 0)
            selection.push_back(selection.front());
        if (random.bounded(10) == 0)
            selection.push_back(-7);
        // Runs of neighbouring rows, as shift-clicks give them.
        if (random.bounded(3) == 0 && !order.empty()) {
            const std::size_t from = random.bounded(static_cast<quint32>(order.size()));
            // One to five rows, cut off at the end: with ten rows, a start at 8 and a length of 4
            // give rows 8 and 9.
            const std::size_t to = std::min(order.size(), from + 1 + random.bounded(5));
            selection.insert(selection.end(), order.begin() + static_cast<long>(from),
                             order.begin() + static_cast<long>(to));
        }
        return selection;
    }

    // Ids in row order, refilled by buildRandom(); randomSelection() takes its runs of neighbours
    // from it.
    std::vector<qint64> order;
};

TEST_F(CommandStateAgreementTest, FastAnswersMatchThePlainRulesOnRandomPlans)
{
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        // Titles such as "t1" return with every seed, so the ids of the previous plan are dropped
        // before the fixture is set up anew.
        ids.clear();
        OutlineTest::SetUp();
        // Small plans and plans with more rows than a few, whose selections
        // are looked up by row.
        buildRandom(random, seed % 4 == 0 ? 70 + static_cast<int>(random.bounded(60))
                                          : 6 + static_cast<int>(random.bounded(30)));
        for (int round = 0; round < 40; ++round) {
            const std::vector<qint64> selection = randomSelection(random);
            // Names the seed and the selection in a failure. The generator is seeded, so the same
            // plan can be built again from that number.
            std::ostringstream shown;
            shown << "seed " << seed << " selection";
            for (qint64 each : selection)
                shown << ' ' << each;
            SCOPED_TRACE(shown.str());

            CommandInputs in;
            in.project = project;
            in.settings = document.projectSettings();
            in.selection = selection;
            const CommandState fast = CommandState::compute(in);
            const PlainAnswers plain = plainAnswers(*project, selection);
            ASSERT_EQ(fast.enabled(Command::MoveUp), plain.up);
            ASSERT_EQ(fast.enabled(Command::MoveDown), plain.down);
            ASSERT_EQ(fast.enabled(Command::MoveLeft), plain.left);
            ASSERT_EQ(fast.enabled(Command::MoveRight), plain.right);
            ASSERT_EQ(fast.enabled(Command::Disconnect), plain.disconnect);
            for (const auto& [resourceID, mark] : plain.marks)
                ASSERT_EQ(fast.resourceState(resourceID), mark) << "resource " << resourceID;
        }
    }
}

} // namespace
