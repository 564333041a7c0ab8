/*
 * Checks the texts and bar colours that TaskHelper works out from an item: resource titles,
 * assignments, links to other items, completion words, colours and decimal numbers. Most tests
 * build people, materials and items in the fixture's project, then hand the item to static
 * TaskHelper functions. Lists are joined with "; ", but each has its own order: titles by natural
 * order, assignments by plain text, links by id. Lag texts are expected from the document's own
 * formatter, so they hold for whatever display units it uses.
 */
#include "ModelFixture.h"
#include "TaskHelper.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

class TaskHelperTest : public ModelTest {
protected:
    static std::string str(const QString& text) { return text.toStdString(); }

    // The formatter's text of a duration in the document's display units.
    std::string duration(double seconds) const
    {
        return str(document.projectSettings()->parceDurationNSTimeInterval(seconds));
    }

    // A task assigned to new people with these titles, in this order.
    Task* taskWithPeople(const std::vector<const char*>& titles)
    {
        Task* task = addTask();
        // Equal titles still make separate people, and an empty title makes a person whom the list
        // of titles must skip.
        for (const char* title : titles)
            task->addResourceWithID(addPerson(QString::fromUtf8(title))->uniqueID());
        return task;
    }

    // A task with the id.
    Task* taskWithID(qint64 id)
    {
        // The next item takes its id from this counter, so setting it first picks the id. An id
        // still in use must not be asked for again.
        project->setTaskCurID(id);
        Task* task = addTask(QStringLiteral("Task %1").arg(id));
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_EQ(task->uniqueID(), id);
        return task;
    }
};

TEST_F(TaskHelperTest, ItemsWithoutResourcesHaveNoResourceTextsAndKeepTheirColour)
{
    const Color custom{0.1f, 0.6f, 0.3f, 1.0f};
    // A red person who is assigned to nothing: neither the name nor the colour may show up on the
    // items below.
    addPerson(QStringLiteral("Idle"))->setColor(Color{1, 0, 0, 1});
    const struct {
        const char* name;
        std::function<TaskProtocolMTG*()> make;
        std::optional<Color> colour;
    } cases[] = {
        {"task", [this] { return addTask(); }, AppColors::shared().defaultTaskColor()},
        {"milestone", [this] { return addMileStone(); }, AppColors::shared().defaultTaskColor()},
        {"group", [this] { return addGroup(); }, AppColors::shared().defaultTaskColor()},
        {"task with its own colour",
         [&] {
             Task* task = addTask();
             task->color(custom);
             return task;
         },
         custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskProtocolMTG* item = c.make();
        EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*item)), "");
        EXPECT_EQ(str(TaskHelper::assignedResourcesWithTask(*item)), "");
        EXPECT_EQ(TaskHelper::getTaskColorWithTask(*item), c.colour);
    }
}

// Runs of digits compare as numbers and the rest character by character: Crew 2 precedes Crew 10
// because 2 < 10, and Unit 10b1 comes after both Unit 2b texts because the first run decides
// before the second is looked at. Crew 1 precedes Crew1 because a space sorts before a digit.
TEST_F(TaskHelperTest, ResourceTitlesInNaturalOrder)
{
    const struct {
        std::vector<const char*> titles; // assigned in this order
        const char* text;
    } cases[] = {
        {{"Crew 10", "Crew 2", "Alpha"}, "Alpha; Crew 2; Crew 10"},
        {{"Crew 100", "Crew 20", "Crew 3"}, "Crew 3; Crew 20; Crew 100"},
        {{"Unit 2b10", "Unit 2b9", "Unit 10b1"}, "Unit 2b9; Unit 2b10; Unit 10b1"},
        {{"7", "10", "x"}, "7; 10; x"},
        // Case-sensitive: capitals come first.
        {{"beta", "Beta", "alpha"}, "Beta; alpha; beta"},
        // A run with leading zeros counts by its value; equal titles keep
        // their order.
        {{"Crew 010", "Crew 9"}, "Crew 9; Crew 010"},
        {{"Crew 02", "Crew 2"}, "Crew 02; Crew 2"},
        {{"Crew 2", "Crew 02"}, "Crew 2; Crew 02"},
        // Empty titles are left out.
        {{"", "Zed", ""}, "Zed"},
        {{"Crew", "Crew 1", "Crew1"}, "Crew; Crew 1; Crew1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Task* task = taskWithPeople(c.titles);
        EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*task)), c.text);
    }
}

TEST_F(TaskHelperTest, ResourceTitlesOfEveryKindOfItem)
{
    // Made in an order that is neither the natural one nor its reverse, so the list can't be right
    // by chance.
    Staff* crew10 = addPerson(QStringLiteral("Crew 10"));
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    Staff* crew2 = addPerson(QStringLiteral("Crew 2"));

    MileStone* milestone = addMileStone();
    milestone->addResourceWithID(crew10->uniqueID());
    milestone->addResourceWithID(cement->uniqueID());
    milestone->addResourceWithID(crew2->uniqueID());
    EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*milestone)), "Cement; Crew 2; Crew 10");

    // A group shows what its children carry.
    Group* group = addGroup();
    Task* first = addTask(QStringLiteral("First"), group->uniqueID());
    Task* second = addTask(QStringLiteral("Second"), group->uniqueID());
    first->addResourceWithID(crew10->uniqueID());
    second->addResourceWithID(crew2->uniqueID());
    EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*group)), "Crew 2; Crew 10");

    // A resource that left the project is no longer listed.
    project->removeResource(crew2->uniqueID());
    EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*milestone)), "Cement; Crew 10");
    EXPECT_EQ(str(TaskHelper::resourcesStringWithTask(*group)), "Crew 10");
}

// The sort runs over the finished text, note included. Crew 10 precedes Crew 2 because '1' comes
// before '2', and Anna precedes Anna [50% of 100%] because a text comes before a longer one that
// begins with it.
TEST_F(TaskHelperTest, AssignmentsInPlainTextOrder)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> people; // title, share
        const char* text;
    } cases[] = {
        // No numeric ordering here, unlike the titles.
        {"digits as text", {{"Crew 2", 100}, {"Crew 10", 100}, {"Alpha", 100}}, "Alpha; Crew 10; Crew 2"},
        {"case-sensitive", {{"beta", 100}, {"Beta", 100}}, "Beta; beta"},
        {"with notes", {{"Bob", 100}, {"Anna", 50}, {"Anna", 100}}, "Anna; Anna [50% of 100%]; Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        for (const auto& [title, share] : c.people) {
            Staff* person = addPerson(QString::fromUtf8(title));
            task->addResourceWithID(person->uniqueID());
            task->setAssigment(share, person->uniqueID());
        }
        EXPECT_EQ(str(TaskHelper::assignedResourcesWithTask(*task)), c.text);
    }
}

TEST_F(TaskHelperTest, AssignmentsOfMaterialsMilestonesAndGroups)
{
    Materials* cement = addMaterial(QStringLiteral("Cement"));
    Staff* anna = addPerson(QStringLiteral("Anna"));

    Task* task = addTask();
    task->addResourceWithID(cement->uniqueID());
    task->setAssigment(12, cement->uniqueID());
    task->addResourceWithID(anna->uniqueID());
    EXPECT_EQ(str(TaskHelper::assignedResourcesWithTask(*task)), "Anna; Cement [12]");

    MileStone* milestone = addMileStone();
    milestone->addResourceWithID(cement->uniqueID());
    milestone->addResourceWithID(anna->uniqueID());
    // The expected text is put together from info strings. Cement's is asked of the milestone,
    // because the 12 units were set on the task only; Anna's share was set on neither item.
    EXPECT_EQ(str(TaskHelper::assignedResourcesWithTask(*milestone)),
              str(*task->infoStringForResource(anna->uniqueID()) + QStringLiteral("; ") +
                  milestone->infoStringForResource(cement->uniqueID())));

    // One of two children carries Anna, both carry Cement.
    Group* group = addGroup();
    Task* first = addTask(QStringLiteral("First"), group->uniqueID());
    Task* second = addTask(QStringLiteral("Second"), group->uniqueID());
    first->addResourceWithID(anna->uniqueID());
    first->addResourceWithID(cement->uniqueID());
    second->addResourceWithID(cement->uniqueID());
    // A group's note counts children instead of shares: 1 of 2 carries Anna, and Cement, carried
    // by 2 of 2, gets no note.
    EXPECT_EQ(str(TaskHelper::assignedResourcesWithTask(*group)), "Anna [1 of 2]; Cement");
}

TEST_F(TaskHelperTest, LinkLists)
{
    const double day = 28800;
    const std::string oneDay = duration(day);
    ASSERT_FALSE(oneDay.empty());
    // If a lead and a lag read alike, the row with the lead could not tell them apart.
    ASSERT_NE(oneDay, duration(-day));

    // Each entry is the far end's id, the link type unless it is FS, and the lag unless it is 0:
    // {18, FF, day} gives 18FF, a space, + and the day's text. A lead gets no +; the formatter's
    // text for the negative time stands alone.
    const struct {
        const char* name;
        // far end id, type, lag; the item is the successor when `incoming`
        std::vector<std::tuple<qint64, ConnectType, double>> links;
        bool incoming;
        std::string successors;
        std::string predecessors;
    } cases[] = {
        {"successors of every kind",
         {{18, Relation::FF, day}, {12, Relation::FS, 0}, {15, Relation::SS, 0}},
         false,
         "12; 15SS; 18FF +" + oneDay,
         ""},
        {"only an incoming link", {{7, Relation::FS, 0}}, true, "", "7"},
        {"a lead", {{9, Relation::SS, -day}}, false, "9SS " + duration(-day), ""},
        {"by id, not by text", {{100, Relation::SF, 0}, {9, Relation::FS, day}}, true, "",
         "9 +" + oneDay + "; 100SF"},
        {"a lag on a finish-to-start link", {{30, Relation::FS, 2 * day}}, true, "", "30 +" + duration(2 * day)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offset by 1000 to stay clear of the far ends' ids, which run from 7 to 100 and are made
        // after the item.
        Task* item = taskWithID(1000 + project->taskCurID());
        for (const auto& [otherID, type, lag] : c.links) {
            // Links are added in the table's order, 18, 12, 15 for the first row, so ascending ids
            // in the text prove a sort.
            Task* other = taskWithID(otherID);
            if (c.incoming)
                link(other, item, type, lag);
            else
                link(item, other, type, lag);
        }
        EXPECT_EQ(str(TaskHelper::dependenciesStringWithTask(*item)), c.successors);
        EXPECT_EQ(str(TaskHelper::prerequisitesStringWithTask(*item)), c.predecessors);
        // The rows reuse ids, 9 appears in two of them, so the item and its far ends must be gone
        // before the next row.
        project->removeTasks(std::vector<qint64>{item->uniqueID()});
        for (const auto& link : c.links)
            project->removeTask(std::get<0>(link));
    }
}

// One chain, task to milestone to group, read from either end of each link: the same type and lag
// must appear with the id of the opposite item. The group has no outgoing link, so its successors
// are empty.
TEST_F(TaskHelperTest, LinkListsOfMilestonesAndGroupsFromBothEnds)
{
    Task* task = addTask();
    MileStone* milestone = addMileStone();
    Group* group = addGroup();
    link(task, milestone, Relation::SS);
    link(milestone, group, Relation::FS, 28800);
    const QString taskID = QString::number(task->uniqueID());
    const QString milestoneID = QString::number(milestone->uniqueID());
    const QString groupID = QString::number(group->uniqueID());

    EXPECT_EQ(TaskHelper::dependenciesStringWithTask(*task), milestoneID + QStringLiteral("SS"));
    EXPECT_EQ(TaskHelper::prerequisitesStringWithTask(*milestone), taskID + QStringLiteral("SS"));
    EXPECT_EQ(str(TaskHelper::dependenciesStringWithTask(*milestone)), str(groupID) + " +" + duration(28800));
    EXPECT_EQ(str(TaskHelper::prerequisitesStringWithTask(*group)), str(milestoneID) + " +" + duration(28800));
    EXPECT_EQ(str(TaskHelper::dependenciesStringWithTask(*group)), "");

    // Ids of links that do not exist are passed over.
    task->relations().insert(4242);
    EXPECT_EQ(TaskHelper::dependenciesStringWithTask(*task), milestoneID + QStringLiteral("SS"));
}

TEST_F(TaskHelperTest, CompletionWords)
{
    const struct {
        double completion;
        const char* word;
    } cases[] = {
        {0, "Not started"},
        {0.5, "In progress"},
        {99.9, "In progress"},
        {100, "Completed"},
        {101, ""},
        {-0.1, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        EXPECT_EQ(str(TaskHelper::compliteString(c.completion)), c.word);
    }
}

TEST_F(TaskHelperTest, BarColour)
{
    const Color standard = AppColors::shared().defaultTaskColor();
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    const Color own{0.3f, 0.3f, 0.8f, 1};
    // An item colour other than the default wins. Otherwise the resources are looked through in
    // order and the last one with a colour of its own decides: {red, standard} draws red, since
    // the default counts as no choice, just as a missing colour does. A palette colour set on the
    // item counts as its own.
    const struct {
        const char* name;
        std::optional<Color> itemColour; // nothing: keeps the default
        std::vector<std::optional<Color>> resourceColours; // in resource order
        Color drawn;
    } cases[] = {
        {"the last resource colour", std::nullopt, {standard, red, blue}, blue},
        {"a default resource last", std::nullopt, {red, standard}, red},
        {"a resource without colour last", std::nullopt, {blue, std::nullopt}, blue},
        {"only default resource colours", std::nullopt, {standard, std::nullopt}, standard},
        {"an own colour", own, {standard, red, blue}, own},
        {"a palette colour of its own", AppColors::shared().defaultTaskColors()[2], {red},
         AppColors::shared().defaultTaskColors()[2]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        MileStone* milestone = addMileStone();
        if (c.itemColour) {
            task->color(*c.itemColour);
            milestone->color(*c.itemColour);
        }
        // Alternate people and materials; the order is that of the ids.
        bool person = true;
        for (const std::optional<Color>& colour : c.resourceColours) {
            qint64 id;
            // Mixing the kinds shows that both share one order. For {standard, red, blue} the red
            // goes to a material and the blue to a person; taking the people first and the
            // materials after them would end on red.
            if (person) {
                Staff* staff = addPerson();
                staff->setColor(colour);
                id = staff->uniqueID();
            } else {
                Materials* material = addMaterial();
                material->setColor(colour);
                id = material->uniqueID();
            }
            person = !person;
            task->addResourceWithID(id);
            milestone->addResourceWithID(id);
        }
        EXPECT_EQ(TaskHelper::getTaskColorWithTask(*task), c.drawn);
        EXPECT_EQ(TaskHelper::getTaskColorWithTask(*milestone), c.drawn);
        // The item's own colour is left as it was.
        EXPECT_EQ(task->color(), c.itemColour.value_or(standard));
    }
}

TEST_F(TaskHelperTest, BarColourOfAGroupFollowsItsChildrensResources)
{
    Staff* anna = addPerson();
    anna->setColor(Color{0, 1, 0, 1});
    Group* group = addGroup();
    Task* child = addTask(QStringLiteral("Child"), group->uniqueID());
    // The starting point: without resources below it, the group draws its own colour, so the green
    // further down comes from the child's person.
    ASSERT_EQ(TaskHelper::getTaskColorWithTask(*group), group->color());
    child->addResourceWithID(anna->uniqueID());
    EXPECT_EQ(TaskHelper::getTaskColorWithTask(*group), (Color{0, 1, 0, 1}));
    EXPECT_EQ(TaskHelper::getTaskColorWithTask(*child), (Color{0, 1, 0, 1}));
}

} // namespace

TEST(TaskHelperNumbers, DecimalTextIsTheSameOnEveryMachine)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},         {1250, "1 250"},   {1234567.5, "1 234 567.5"}, {12.345, "12.345"}, {0.25, "0.25"},
        {5.1254, "5.125"}, {0.9996, "1"},    {999.9996, "1 000"},        {-1234.5, "-1 234.5"}, {-0.0001, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TaskHelper::decimalText(c.value), QString::fromLatin1(c.text));
    }
}
