/*
 * Runs the project's commands for adding, removing and changing items, links and resources, and
 * reads the outcome back from the project by id. Changing a kind puts a new object under the old
 * id, so the cases hold on to ids and fetch the object again after such a command. Posted
 * notifications are counted next to the state, because a refused or empty command must also stay
 * silent or drop its undo snapshot. The random cases start from fixed seeds and compare numbers
 * kept up edit by edit with a full recalculation, so a failure comes back on the next run.
 */
#include "ModelFixture.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

// The kind a stored number names; numbers of no kind stay as they are, for
// the edits that must refuse them.
TaskType kindNumbered(int stored) { return static_cast<TaskType>(stored); }

// Adds row checks to the model fixture. Both readers go through `items()` and `curentPosition()`,
// so they see what the project itself stores and not the order in which a test made its items.
class ProjectItemsTest : public ModelTest {
protected:
    // Every item's row, id by id, in row order.
    std::vector<qint64> idsByRow() const
    {
        std::vector<TaskProtocolMTG*> items = project->items();
        // The order in which `items()` returns the items is not relied on; only the stored row
        // decides.
        std::sort(items.begin(), items.end(),
                  [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
        std::vector<qint64> ids;
        for (const TaskProtocolMTG* item : items)
            ids.push_back(item->uniqueID());
        return ids;
    }
    void expectDenseRows() const
    {
        std::vector<qint64> rows;
        for (const TaskProtocolMTG* item : project->items())
            rows.push_back(item->curentPosition());
        // Sorted, the rows must read 0, 1, 2 and so on. A gap such as 0, 2 fails at index 1, and a
        // repeat such as 0, 1, 1 fails at index 2.
        std::sort(rows.begin(), rows.end());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], static_cast<qint64>(i)) << "rows have a gap or a repeat";
    }
    // Gives no title, so the project picks a default one. The result is the new item's id, or -1
    // when the kind is refused. The anchor decides row and parent: an open group takes the item as
    // its first child, a plain item gets it as its next sibling, and -1 or an unknown id puts it
    // last at the top level.
    qint64 add(TaskType kind, qint64 after) { return project->addNewTask(kind, after); }
};

} // namespace

TEST_F(ProjectItemsTest, NewItemsTakeTheirRowAndParentFromTheAnchor)
{
    // Rows: 0 A, 1 B, 2 G, 3 G1, 4 H (in G), 5 H1, 6 G2, 7 C.
    const qint64 a = add(TaskType::Task, -1);
    const qint64 b = add(TaskType::Task, a);
    const qint64 g = add(TaskType::Group, b);
    // G was just made and is still open, so the item after it becomes its child, not its sibling.
    const qint64 g1 = add(TaskType::Task, g);
    const qint64 h = add(TaskType::Group, g1);
    const qint64 h1 = add(TaskType::Task, h);
    const qint64 g2 = project->addNewTask(TaskType::Task, QStringLiteral("G2"), h1);
    // No item has the id 999, so C goes to the end without a parent, as it would for an anchor of
    // -1.
    const qint64 c = add(TaskType::Task, 999);
    ASSERT_EQ(idsByRow(), (std::vector<qint64>{a, b, g, g1, h, h1, g2, c}));
    EXPECT_EQ(project->taskFromID(g1)->father(), g);
    EXPECT_EQ(project->taskFromID(h)->father(), g);
    EXPECT_EQ(project->taskFromID(h1)->father(), h);
    // After the last child of H: the next row, H's parent is not taken.
    EXPECT_EQ(project->taskFromID(g2)->father(), h);
    EXPECT_EQ(project->taskFromID(g2)->title(), QStringLiteral("G2"));
    EXPECT_EQ(project->taskFromID(c)->father(), -1);
    // Only top-level items count here: A, B and G are 1 to 3, so C is 4 although it stands in row
    // 7.
    EXPECT_EQ(project->taskFromID(c)->WBSString(), QStringLiteral("4"));
    // G is 3, H is its second child and so 3.2, and G2 is the second child of H.
    EXPECT_EQ(project->taskFromID(g2)->WBSString(), QStringLiteral("3.2.2"));

    auto* group = static_cast<Group*>(project->taskFromID(g));
    // G stands in row 2. Open, it offers the row of its first child, 3, and itself as the parent.
    EXPECT_EQ(project->getPositionForAddingTaskAfterTask(g), 3);
    EXPECT_EQ(project->getFatherIDForAddingTaskAfterTask(g), g);
    group->setCollapsedInUI(true);
    // Collapsed, its subtree in rows 3 to 6 is passed as a whole. The new item would take row 7
    // and G's own parent, which is none.
    EXPECT_EQ(project->getPositionForAddingTaskAfterTask(g), 7);
    EXPECT_EQ(project->getFatherIDForAddingTaskAfterTask(g), -1);
    // Eight items fill rows 0 to 7, so the end is row 8.
    EXPECT_EQ(project->getPositionForAddingTaskAfterTask(-1), 8);
    EXPECT_EQ(project->getFatherIDForAddingTaskAfterTask(-1), -1);

    // Inserting in the middle pushes the rows below.
    const qint64 d = add(TaskType::MileStone, a);
    EXPECT_EQ(idsByRow(), (std::vector<qint64>{a, d, b, g, g1, h, h1, g2, c}));
    // The milestone became the second top-level item, so B moves from 2 to 3.
    EXPECT_EQ(project->taskFromID(b)->WBSString(), QStringLiteral("3"));
    expectDenseRows();
    // The number 7 names no kind, so nothing is added and -1 comes back in place of an id.
    EXPECT_EQ(add(kindNumbered(7), a), -1);
}

TEST_F(ProjectItemsTest, DefaultTitlesAndTheRowsReload)
{
    PostCounter posts({Notifications::ReloadAllRowsInGantView});
    const qint64 first = add(TaskType::Task, -1);
    const qint64 second = add(TaskType::Task, first);
    const qint64 named = project->addNewTask(TaskType::Task, QStringLiteral("Pour"), second);
    const qint64 milestone = add(TaskType::MileStone, named);
    // Numbers are counted for each title word: "Pour" uses none up, and the milestone starts at 1
    // although two tasks came before it.
    EXPECT_EQ(project->taskFromID(first)->title(), QStringLiteral("Task 1"));
    EXPECT_EQ(project->taskFromID(second)->title(), QStringLiteral("Task 2"));
    EXPECT_EQ(project->taskFromID(milestone)->title(), QStringLiteral("Milestone 1"));
    // A named item is pasted text: no reload of its own.
    EXPECT_EQ(posts.count(Notifications::ReloadAllRowsInGantView), 3);
}

TEST_F(ProjectItemsTest, RemovalsKeepTheRowsDense)
{
    std::vector<qint64> ids;
    qint64 after = -1;
    for (int i = 0; i < 5; ++i)
        ids.push_back(after = add(TaskType::Task, after));
    project->removeTask(ids[2]);
    EXPECT_EQ(idsByRow(), (std::vector<qint64>{ids[0], ids[1], ids[3], ids[4]}));
    // Row 2 is gone: the items of rows 3 and 4 rise to 2 and 3, and the last one's outline number
    // falls from 5 to 4.
    EXPECT_EQ(project->taskFromID(ids[3])->curentPosition(), 2);
    EXPECT_EQ(project->taskFromID(ids[4])->WBSString(), QStringLiteral("4"));

    // A group with two children, between other items: three rows close.
    const qint64 g = add(TaskType::Group, ids[0]);
    const qint64 g1 = add(TaskType::Task, g);
    add(TaskType::Task, g1);
    // The group and its children fill rows 1 to 3 here, which pushes the three later tasks to rows
    // 4 to 6. Removing the group must bring them back to 1 to 3.
    ASSERT_EQ(project->taskFromID(g)->curentPosition(), 1);
    project->removeTask(g);
    EXPECT_EQ(idsByRow(), (std::vector<qint64>{ids[0], ids[1], ids[3], ids[4]}));
    expectDenseRows();
    // An id that no item has leaves the plan as it is.
    project->removeTask(12345);
    EXPECT_EQ(project->taskCount(), 4);
}

TEST_F(ProjectItemsTest, ManyItemsRemovedAsOneCommand)
{
    std::vector<qint64> ids;
    qint64 after = -1;
    // Items 0, 10 and 20 are groups. Since each item is added after the one before, group 10 lies
    // inside group 0 and group 20 inside group 10.
    for (int i = 0; i < 30; ++i)
        ids.push_back(after = add(i % 10 == 0 ? TaskType::Group : TaskType::Task, after));
    std::vector<qint64> doomed;
    std::vector<qint64> kept;
    // Items 1, 4, 7, 10 and so on are to be removed. Group 10 is one of them and takes items 11 to
    // 29 along, among them doomed ones, so the command meets ids whose items went with their
    // group. Items 0, 2, 3, 5, 6, 8 and 9 remain.
    for (size_t i = 0; i < ids.size(); ++i)
        (i % 3 == 1 ? doomed : kept).push_back(ids[i]);
    project->removeTasks(doomed);
    // Groups took their subtrees along; what is left keeps its order.
    std::vector<qint64> left = idsByRow();
    // The items were made from the top row down, so ids that still rise along the rows mean that
    // no two items changed places.
    EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
    for (qint64 id : doomed)
        EXPECT_EQ(project->taskFromID(id), nullptr);
    expectDenseRows();
}

TEST_F(ProjectItemsTest, ChangingTheKindKeepsIdLinksAndAssignments)
{
    const qint64 g = add(TaskType::Group, -1);
    const qint64 t = add(TaskType::Task, g);
    Task* before = addTask(QStringLiteral("Before"));
    auto* task = static_cast<Task*>(project->taskFromID(t));
    Relation* in = link(before, task);
    Staff* anna = addPerson();
    task->addResourceWithID(anna->uniqueID());
    task->startDate(wed(8));

    PostCounter posts({Notifications::RedrawRowExeptRelations, Notifications::IsTransformTask});
    project->transformTask(t, TaskType::MileStone);
    // The kind is the object's class, so the change replaces the object. The `task` pointer from
    // above must not be used from here on.
    auto* milestone = dynamic_cast<MileStone*>(project->taskFromID(t));
    ASSERT_NE(milestone, nullptr);
    EXPECT_TRUE(milestone->relations().count(in->uniqueID()));
    EXPECT_TRUE(milestone->resources().count(anna->uniqueID()));
    EXPECT_EQ(milestone->father(), g);
    // The list is compared with its order: the row is redrawn first, then the change of kind is
    // announced.
    EXPECT_EQ(posts.posted(), (QStringList{Notifications::RedrawRowExeptRelations, Notifications::IsTransformTask}));
    // The group now spans just the milestone's date.
    auto* group = static_cast<Group*>(project->taskFromID(g));
    EXPECT_EQ(group->startDate(), milestone->startDate());
    EXPECT_EQ(group->endDate(), milestone->startDate());

    posts.clear();
    // An unknown kind and an unknown id are both refused: nothing is posted, and the object under
    // the id is still the same one.
    project->transformTask(t, kindNumbered(9));
    project->transformTask(4242, TaskType::Task);
    EXPECT_TRUE(posts.posted().isEmpty());
    EXPECT_EQ(project->taskFromID(t), milestone);
}

TEST_F(ProjectItemsTest, NewPeopleGetTheNextTitleAndTheirOwnCalendar)
{
    PostCounter posts({Notifications::ChangeResourcesCount});
    // Read before anybody is added, this is the id that the first new person's calendar gets; the
    // second person's calendar gets the next one.
    const qint64 calendarID = project->calendarCurID();
    const qint64 first = project->addResource();
    const qint64 second = project->addResource();
    auto* anna = dynamic_cast<Staff*>(project->resourceFromID(first));
    auto* ben = dynamic_cast<Staff*>(project->resourceFromID(second));
    ASSERT_TRUE(anna && ben);
    EXPECT_EQ(anna->title(), QStringLiteral("Resource 1"));
    EXPECT_EQ(ben->title(), QStringLiteral("Resource 2"));
    EXPECT_EQ(anna->calendarID(), std::optional<qint64>(calendarID));
    EXPECT_EQ(ben->calendarID(), std::optional<qint64>(calendarID + 1));
    ASSERT_NE(project->calendaFromID(calendarID + 1, false), nullptr);
    EXPECT_EQ(project->resourcesOrder(), (std::vector<qint64>{first, second}));
    EXPECT_EQ(posts.count(Notifications::ChangeResourcesCount), 2);
}

TEST_F(ProjectItemsTest, RemovingAPersonUnassignsItAndDropsItsCalendar)
{
    const qint64 id = project->addResource();
    auto* person = static_cast<Staff*>(project->resourceFromID(id));
    // Copied out now, because `person` must not be read once the person is removed.
    const qint64 calendarID = *person->calendarID();
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    a->addResourceWithID(id);
    b->addResourceWithID(id);
    // Shown in the resource view, the person also has to leave the list of shown resources.
    project->setShowingResources({id});

    QVariant changedItems;
    // The notification carries the ids of the items that lost the assignment; they are kept here
    // to be compared below.
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::ChangeResourcesCount, this, [&](const Notification& n) { changedItems = n.object(); });
    PostCounter posts({Notifications::ReloadAllResourceView});
    project->removeResource(id);
    EXPECT_EQ(project->resourceFromID(id), nullptr);
    EXPECT_FALSE(a->resources().count(id));
    EXPECT_FALSE(b->resources().count(id));
    EXPECT_EQ(project->calendaFromID(calendarID, false), nullptr);
    EXPECT_TRUE(project->resourcesOrder().empty());
    EXPECT_TRUE(project->showingResources().empty());
    // The exact number of reloads is left open. It serves as the mark that removing the same id a
    // second time must not pass.
    const int reloads = posts.count(Notifications::ReloadAllResourceView);
    EXPECT_GE(reloads, 1);
    QVariantList ids = changedItems.toList();
    // The ids may be posted in any order. Sorted, they match A before B, the order in which the
    // tasks were made.
    std::sort(ids.begin(), ids.end(), [](const QVariant& x, const QVariant& y) { return x.toLongLong() < y.toLongLong(); });
    EXPECT_EQ(ids, (QVariantList{a->uniqueID(), b->uniqueID()}));

    project->removeResource(id);
    EXPECT_EQ(posts.count(Notifications::ReloadAllResourceView), reloads);

    // Neither shown nor assigned: the resource view has nothing to reload.
    const qint64 idle = project->addResource();
    // Drops what adding the person may have posted, so that only the removal is counted.
    posts.clear();
    project->removeResource(idle);
    EXPECT_EQ(project->resourceFromID(idle), nullptr);
    EXPECT_EQ(posts.count(Notifications::ReloadAllResourceView), 0);
}

TEST_F(ProjectItemsTest, RemovingALinkFreesTheSuccessor)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    const qint64 id = link(a, b)->uniqueID();
    // A takes Monday, so the link puts B on Tuesday. Without this check the return to Monday below
    // would prove nothing.
    ASSERT_EQ(b->startDate(), tue(8));
    PostCounter posts({Notifications::RemoveRelation});
    project->removeRelation(id);
    EXPECT_EQ(project->relation(id), nullptr);
    EXPECT_FALSE(a->relations().count(id));
    EXPECT_FALSE(b->relations().count(id));
    EXPECT_EQ(b->startDate(), mon(8));
    EXPECT_EQ(posts.count(Notifications::RemoveRelation), 1);
    // The link no longer exists, so the second call must post nothing.
    project->removeRelation(id);
    EXPECT_EQ(posts.count(Notifications::RemoveRelation), 1);
}

TEST_F(ProjectItemsTest, OutlineNumbersOfNewItemsMatchAFullRenumbering)
{
    std::vector<qint64> ids{add(TaskType::Group, -1)};
    quint32 seed = 12345;
    const auto next = [&seed] {
        // A linear congruential step in unsigned arithmetic, which wraps at 32 bits by definition.
        // The low bits of such a generator repeat after short cycles, so eight of them are shifted
        // away before the value is cut to 0 to 999.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 1000u;
    };
    const auto numbers = [&] {
        std::map<qint64, QString> all;
        for (const TaskProtocolMTG* item : project->items())
            all[item->uniqueID()] = item->WBSString();
        return all;
    };
    for (int i = 0; i < 150; ++i) {
        const TaskType kind = next() % 3 == 0 ? TaskType::Group : TaskType::Task;
        // About one item in ten goes to the end; the others go after a random earlier item, often
        // in the middle of the outline.
        const qint64 anchor = next() % 10 == 0 ? -1 : ids[next() % ids.size()];
        ids.push_back(add(kind, anchor));
        // Every 25th round picks an item and, if it is a group, flips its collapsed state. Later
        // items anchored on that group then land below its subtree instead of inside it.
        if (i % 25 == 0) {
            if (auto* group = dynamic_cast<Group*>(project->taskFromID(ids[next() % ids.size()])))
                group->setCollapsedInUI(!group->collapsedInUI());
        }
    }
    // Taken before the full renumbering overwrites the numbers that the single additions left
    // behind.
    const std::map<qint64, QString> incremental = numbers();
    project->formWBSStrings();
    EXPECT_EQ(incremental, numbers());
    expectDenseRows();
}

TEST_F(ProjectItemsTest, ShownItemsAndLinksFollowEveryChange)
{
    const qint64 a = add(TaskType::Task, -1);
    const qint64 b = add(TaskType::Task, a);
    Relation* ab = link(project->taskFromID(a), project->taskFromID(b));
    EXPECT_EQ(project->tasks().size(), 2u);
    // The map must hold the project's own object, not just the right id.
    EXPECT_EQ(project->tasks().at(a), project->taskFromID(a));
    ASSERT_EQ(project->relations().size(), 1u);
    EXPECT_EQ(project->relations().at(ab->uniqueID()), ab);

    PostCounter posts({Notifications::ReloadAllRowsInGantView});
    // The map already matches the plan, so rebuilding it posts no reload.
    project->reloadTasks();
    EXPECT_TRUE(posts.posted().isEmpty()) << "nothing changed";

    project->transformTask(b, TaskType::MileStone);
    // The change of kind put a new object under b's id; a map that was not refreshed would still
    // hold the old one.
    EXPECT_EQ(project->tasks().at(b), project->taskFromID(b));
    EXPECT_NE(dynamic_cast<MileStone*>(project->tasks().at(b)), nullptr);

    project->removeRelation(ab->uniqueID());
    EXPECT_TRUE(project->relations().empty());
    const qint64 again = link(project->taskFromID(a), project->taskFromID(b))->uniqueID();
    ASSERT_EQ(project->relations().count(again), 1u);
    // Takes the link along, as one of its ends is gone.
    project->removeTask(b);
    EXPECT_EQ(project->tasks().count(b), 0u);
    EXPECT_EQ(project->relations().count(again), 0u);
    EXPECT_EQ(project->tasks().size(), 1u);
}

TEST_F(ProjectItemsTest, AResourceChangesKindUnderItsIdAndItsItemsFollow)
{
    Staff* half = addPerson(QStringLiteral("Crane"), 50);
    const qint64 id = half->uniqueID();
    // 200 for each use and 10 for each hour. The amounts expected below show which of the two each
    // kind of resource charges.
    half->setCostToUse(200);
    half->setCostPerHour(10);
    Task* lifting = addTask(QStringLiteral("Lifting"));
    lifting->addResourceWithID(id);
    MileStone* handover = addMileStone(QStringLiteral("Handover"));
    handover->addResourceWithID(id);
    // Eight hours of work at half time take two days.
    ASSERT_EQ(lifting->assignmentAmount(id), std::optional<double>(50));
    ASSERT_EQ(lifting->endDate(), std::optional<double>(tue(17)));

    PostCounter posts({Notifications::UndoManagerAddProjectToBuffer, Notifications::UndoManagerMoveBufferProjectToList,
                       Notifications::UndoManagerCleanBuffer, Notifications::ChangeResource});
    project->transformResource(id, ResourceType::Materials);
    auto* material = dynamic_cast<Materials*>(project->resourceFromID(id));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->title(), QStringLiteral("Crane"));
    EXPECT_EQ(material->tasks(), (std::set<qint64>{lifting->uniqueID(), handover->uniqueID()}));
    // Half a person is half a unit; the task no longer waits for the person.
    EXPECT_EQ(lifting->assignmentAmount(id), std::optional<double>(0.5));
    EXPECT_EQ(lifting->endDate(), std::optional<double>(mon(17)));
    // Half a unit at 200 for each use gives 100; the hourly price plays no part for a material.
    EXPECT_EQ(material->costForTask(lifting->uniqueID()), 100.0);
    EXPECT_EQ(lifting->resourcesCost(), 100.0);
    // One undo step, taken through the buffer.
    ASSERT_FALSE(posts.posted().isEmpty());
    // Only the first and the last post are fixed. The notices about changed resources may come in
    // between.
    EXPECT_EQ(posts.posted().front(), Notifications::UndoManagerAddProjectToBuffer);
    EXPECT_EQ(posts.posted().back(), Notifications::UndoManagerMoveBufferProjectToList);
    EXPECT_EQ(posts.count(Notifications::UndoManagerCleanBuffer), 0);
    EXPECT_GE(posts.count(Notifications::ChangeResource), 1);

    // And back: every item uses the person at 100 percent, on an own calendar.
    project->transformResource(id, ResourceType::Staff);
    auto* person = dynamic_cast<Staff*>(project->resourceFromID(id));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->unit(), 100.0);
    EXPECT_EQ(lifting->assignmentAmount(id), std::optional<double>(100));
    EXPECT_EQ(handover->assignmentAmount(id), std::optional<double>(100));
    ASSERT_TRUE(person->calendarID());
    EXPECT_NE(project->calendaFromID(*person->calendarID(), false), nullptr);
    EXPECT_EQ(lifting->endDate(), std::optional<double>(mon(17)));
    // Eight hours at 10 plus 200 for the use make 280. The prices outlived both changes of kind.
    EXPECT_EQ(lifting->resourcesCost(), 8 * 10.0 + 200.0);

    // Same kind, unknown kind or unknown id: the undo buffer is dropped.
    const struct {
        qint64 id;
        ResourceType kind;
    } nothing[] = {{id, ResourceType::Staff},
                   {id, resourceTypeFromStored(0)},
                   {id, resourceTypeFromStored(3)},
                   {4242, ResourceType::Materials}};
    for (const auto& c : nothing) {
        SCOPED_TRACE(storedResourceType(c.kind));
        posts.clear();
        project->transformResource(c.id, c.kind);
        EXPECT_EQ(posts.posted(),
                  (QStringList{Notifications::UndoManagerAddProjectToBuffer, Notifications::UndoManagerCleanBuffer}));
    }
    // The pointer is compared, not just the id: a refused change must not rebuild the person.
    EXPECT_EQ(project->resourceFromID(id), person);
}

TEST_F(ProjectItemsTest, NewTitlesAndOutlineNumbersStayRightThroughAnyEdits)
{
    // The titles' numbers and the outline numbers are kept as items come,
    // go, change kind and are renamed; they must always equal what a full
    // look at the plan gives.
    const auto expectedName = [this](const QString& word) {
        std::set<qint64> taken;
        for (const TaskProtocolMTG* item : project->items()) {
            const QString title = item->title();
            if (!title.startsWith(word + QLatin1Char(' ')))
                continue;
            const QString digits = title.mid(word.size() + 1);
            // Eighteen digits fit a 64-bit number, so the conversion below cannot overflow. A
            // leading zero rules a number out: "Task 07" does not take 7, and "Task 0" takes
            // nothing.
            bool ok = digits.size() <= 18 && !digits.isEmpty() && !digits.startsWith(QLatin1Char('0'));
            for (QChar c : digits)
                ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (ok)
                taken.insert(digits.toLongLong());
        }
        qint64 n = 1;
        // Looks for the lowest free number below `taskCurID`. With 1 and 3 taken and `taskCurID`
        // at 10 the result is 2. With 1 and 2 taken and `taskCurID` at 3 none is free, and the
        // name gets 3 + 1 = 4.
        while (n < project->taskCurID() && taken.count(n))
            ++n;
        return word + QLatin1Char(' ') + QString::number(n < project->taskCurID() ? n : project->taskCurID() + 1);
    };
    std::mt19937 random(42);
    // Draws from 0 to `high`, both included. The same seed may give other numbers with another
    // standard library, so the checks below hold for any sequence.
    const auto pick = [&](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
    const QStringList words{QStringLiteral("Task"), QStringLiteral("Group"), QStringLiteral("Milestone")};
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        std::vector<TaskProtocolMTG*> items = project->items();
        // Removals can empty the plan. `pick` must not get -1 then, because the distribution needs
        // a range that is not reversed.
        const qint64 someone = items.empty() ? -1 : items[static_cast<std::size_t>(pick(int(items.size()) - 1))]->uniqueID();
        switch (pick(5)) {
        case 0:
        case 1:
            project->addNewTask(kindNumbered(1 + pick(2)), pick(3) == 0 ? -1 : someone);
            break;
        case 2:
            // The word is drawn without regard to the item's kind, so a group may be called
            // "Milestone 3". Titles take numbers by their text alone.
            if (someone >= 0)
                project->taskFromID(someone)->title(words[pick(2)] + QLatin1Char(' ') + QString::number(pick(12)));
            break;
        case 3:
            if (someone >= 0 && pick(2) == 0)
                project->removeTask(someone);
            break;
        case 4:
            if (someone >= 0)
                project->transformTask(someone, kindNumbered(1 + pick(2)));
            break;
        default:
            // Titles such as "Task 07" look numbered, but their leading zero keeps them from
            // taking a number.
            project->addNewTask(TaskType::Task, QStringLiteral("Task 0%1").arg(pick(9)), someone);
            break;
        }
        for (const QString& word : words)
            ASSERT_EQ(project->newTaskName(word), expectedName(word));
        // Copied before the full renumbering, which would otherwise hide a wrong number. As this
        // runs after each step, a failure points at the edit that caused it.
        std::map<qint64, QString> numbers;
        for (const TaskProtocolMTG* item : project->items())
            numbers[item->uniqueID()] = item->WBSString();
        project->formWBSStrings();
        for (const TaskProtocolMTG* item : project->items())
            ASSERT_EQ(numbers[item->uniqueID()], item->WBSString()) << item->title().toStdString();
        expectDenseRows();
    }
}
