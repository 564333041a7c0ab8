/*
 * Checks people and materials as resources of a project: default titles, limits on edits, costs,
 * the import of a contact, renaming, removal and a person's load over time. Most tests make a
 * resource, assign it to tasks with addResourceWithID, set amounts with setAssigment and then read
 * the figures back. Costs and load are computed from the assignments, so reloadDatas is called
 * before totals or periods are read. Two tests hide the tasks by a filter first, which must not
 * change the sums.
 */
#include "ModelFixture.h"

#include <functional>

namespace {

class ResourceTest : public ModelTest {
protected:
    // Makes a person with a calendar of their own, entered in the project's calendar store. The
    // tests on renaming and removal depend on that calendar being separate from the project's.
    Staff* person(const QString& name = QStringLiteral("Anna"))
    {
        auto* made = static_cast<Staff*>(project->addResourcesObject(Staff::initWithDefaultsAndTitle(name, &document)));
        auto own = CVCalendar::initWithResource(*made, &document);
        // The id has to be read before the move below, which leaves own empty.
        made->setCalendarID(own->uniqueID());
        project->calendarStore().addCalendar(std::move(own));
        return made;
    }
};

} // namespace

TEST_F(ResourceTest, DefaultTitlesFollowTheIds)
{
    project->setResourceCurID(6);
    EXPECT_EQ(Staff::initWithDefaultsAndTitle(QString(), &document)->title(), QStringLiteral("Resource 7"));
    EXPECT_EQ(Materials::initWithDefaultsAndTitle(QString(), &document)->title(), QStringLiteral("Resource 7"));
    // Two resources were made with an empty title, and the counter went from 6 to 8. Both are
    // called "Resource 7" all the same, so a default title doesn't identify a resource.
    EXPECT_EQ(project->resourceCurID(), 8);
    EXPECT_EQ(Staff::initWithDefaultsAndTitle(QStringLiteral("Crane"), &document)->title(), QStringLiteral("Crane"));
}

TEST_F(ResourceTest, EditsStayWithinTheirBounds)
{
    Staff* anna = person();
    Task* task = addTask();
    // The assignment lets the check after the table see that a unit edit also reaches the task.
    task->addResourceWithID(anna->uniqueID());
    const auto unitOf = [](const Staff& s) { return s.unit(); };
    const auto productivityOf = [](const Staff& s) { return s.productivity(); };
    const auto costPerHourOf = [](const Staff& s) { return s.costPerHour(); };
    const auto costToUseOf = [](const Staff& s) { return s.costToUse(); };
    // The edits through unit, productivity and costPerHour are held within limits, for example
    // 12000 units become 9999. The nudge rows first place the value near a limit with a plain
    // setter; a nudge of 0 still moves it, from 9995 to the cap of 9999 and from 10 to the floor
    // of 1.
    const struct {
        const char* name;
        std::function<void(Staff&)> edit;
        std::function<double(const Staff&)> read;
        double expected;
    } cases[] = {
        {"units below range are the least, one percent", [](Staff& s) { s.unit(-5); }, unitOf, 1},
        {"no units at all", [](Staff& s) { s.unit(0); }, unitOf, 1},
        {"units above range", [](Staff& s) { s.unit(12000); }, unitOf, 9999},
        {"units in range", [](Staff& s) { s.unit(150); }, unitOf, 150},
        {"productivity below range", [](Staff& s) { s.productivity(0.5); }, productivityOf, 1},
        {"productivity of one", [](Staff& s) { s.productivity(1); }, productivityOf, 1},
        {"productivity above range", [](Staff& s) { s.productivity(1500); }, productivityOf, 999},
        {"a negative cost", [](Staff& s) { s.costPerHour(-3); }, costPerHourOf, 0},
        {"a unit nudge to the top", [](Staff& s) { s.setUnit(9995); s.addUnits(0); }, unitOf, 9999},
        {"a unit nudge to the bottom", [](Staff& s) { s.setUnit(10); s.minusUnits(0); }, unitOf, 1},
        {"a cost nudge below zero", [](Staff& s) { s.setCostPerHour(20); s.minusCostHour(25); },
         costPerHourOf, 0},
        {"a cost nudge past the top", [](Staff& s) { s.setCostToUse(999999995); s.addCostUse(0); },
         costToUseOf, 999999999.99},
    };
    // All rows edit the same person, so a row must set its own starting value and not count on the
    // one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(*anna);
        EXPECT_EQ(c.read(*anna), c.expected);
    }
    // The last unit edit set the task's amount too.
    anna->unit(60);
    EXPECT_EQ(task->assignmentAmount(anna->uniqueID()), std::optional<double>(60));
    EXPECT_EQ(anna->unitStringValue(), QStringLiteral("60%"));
    anna->setUnit(1250);
    // From a thousand up the digits are grouped in the text.
    EXPECT_EQ(anna->unitStringValue(), QStringLiteral("1 250%"));
}

TEST_F(ResourceTest, CostsCountEveryItemWhateverTheFilterShows)
{
    Staff* anna = person();
    anna->setUnit(50);
    anna->setCostPerHour(40);
    anna->setCostToUse(100);
    Materials* cement = addMaterial();
    cement->setCostToUse(12);
    Group* group = addGroup();
    Task* first = addTask(QStringLiteral("First"), group->uniqueID());
    Task* second = addTask(QStringLiteral("Second"));
    first->addResourceWithID(anna->uniqueID());
    first->addResourceWithID(cement->uniqueID());
    second->addResourceWithID(cement->uniqueID());
    first->setAssigment(2, cement->uniqueID());
    second->setAssigment(3.5, cement->uniqueID());
    // Only milestones are shown: neither task.
    project->filter(TaskFilterCode::Kind::MileStones);
    // An empty list here means that the costs below can't come from the tasks on show.
    ASSERT_TRUE(project->tasks().empty());

    // Eight hours of work at 40 and half of the use at 100.
    EXPECT_EQ(anna->costForTask(first->uniqueID()), 370);
    // The group holds First, yet its cost is 0: the person is assigned to the task and not to the
    // group. For First itself the sum is 8 * 40 + 100 * 0.5 = 370, so the hourly part isn't halved
    // by the 50 percent.
    EXPECT_EQ(anna->costForTask(group->uniqueID()), 0);
    cement->reloadDatas();
    // A material's quantity is the sum of its assignments, 2 + 3.5 = 5.5, and 5.5 * 12 gives the
    // total of 66.
    EXPECT_EQ(cement->unit(), 5.5);
    EXPECT_EQ(cement->totalCost(), 66);
    EXPECT_EQ(cement->costForTask(first->uniqueID()), 24);
    EXPECT_EQ(cement->costForTask(second->uniqueID()), 42);
    anna->reloadDatas();
    EXPECT_EQ(anna->totalCost(), 370);
}

TEST_F(ResourceTest, AMaterialsQuantityNudges)
{
    Materials* cement = addMaterial();
    cement->setUnit(4);
    // The nudges are not opposites: up takes 4 to 5, while down takes 8 straight to the floor of
    // 1. A direct edit has no such floor and keeps -3.
    cement->addUnits(0);
    EXPECT_EQ(cement->unit(), 5);
    cement->setUnit(8);
    cement->minusUnits(0);
    EXPECT_EQ(cement->unit(), 1);
    cement->unit(-3);
    EXPECT_EQ(cement->unit(), -3);
}

TEST_F(ResourceTest, AContactFillsThePerson)
{
    ContactRecord contact;
    contact.familyName = QStringLiteral("Smith");
    contact.givenName = QStringLiteral("Anna");
    // The wrapped label with "work" inside counts as work, and its number moves to the front. The
    // others follow in their given order.
    contact.phoneNumbers = {{QStringLiteral("_$!<Home>!$_"), QStringLiteral("111")},
                            {QStringLiteral("_$!<work>!$_"), QStringLiteral("222")},
                            {QStringLiteral("Work"), QStringLiteral("333")}};
    contact.emailAddresses = {{QStringLiteral("home"), QString()}, {QStringLiteral("work"), QStringLiteral("a@b.c")}};
    // The third address has no content and is dropped, like the empty e-mail above. In the second
    // only the country is missing, and the separator before it stays, which gives "Bavaria, ".
    contact.postalAddresses = {{QStringLiteral("home"), QString(), QStringLiteral("Lyon"), QString(), QString(),
                                QStringLiteral("France")},
                               {QStringLiteral("work"), QString(), QString(), QString(), QStringLiteral("Bavaria"),
                                QString()},
                               {QStringLiteral("home"), QString(), QString(), QString(), QString(), QString()}};
    const qint64 before = project->resourceCurID();
    PostCounter posts({Notifications::UndoManagerAddChanges});
    const qint64 id = Staff::addStaffResourceFromContact(contact, &document);
    // The person takes the id the counter showed before the call.
    EXPECT_EQ(id, before);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
    auto* anna = dynamic_cast<Staff*>(project->resourceFromID(id));
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->title(), QStringLiteral("Smith Anna"));
    // "work", exactly, comes first; "Work" keeps its place.
    EXPECT_EQ(anna->phoneNumbers(), (QStringList{QStringLiteral("222"), QStringLiteral("111"), QStringLiteral("333")}));
    EXPECT_EQ(anna->emails(), QStringList{QStringLiteral("a@b.c")});
    EXPECT_EQ(anna->addresses(), (QStringList{QStringLiteral("Bavaria, "), QStringLiteral("Lyon, France")}));
    // The calendar keeps the title it was made with.
    ASSERT_TRUE(anna->calendarID());
    EXPECT_NE(project->calendaFromID(*anna->calendarID(), false)->title(), std::optional<QString>(anna->title()));
}

TEST_F(ResourceTest, RenamingRenamesTheOwnCalendarAndTellsTheItems)
{
    Staff* anna = person();
    Task* task = addTask();
    task->addResourceWithID(anna->uniqueID());
    PostCounter posts({Notifications::ChangeResource, Notifications::RefrashSideInfoViews});
    anna->setTitle(QStringLiteral("Anna Smith"));
    EXPECT_EQ(project->calendaFromID(*anna->calendarID(), false)->title(),
              std::optional<QString>(QStringLiteral("Anna Smith")));
    EXPECT_EQ(posts.count(Notifications::ChangeResource), 1);
    EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
    // Cleared so that the second call is judged alone: setting the title it already has must post
    // neither notification.
    posts.clear();
    anna->setTitle(QStringLiteral("Anna Smith"));
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(ResourceTest, RemovingAPersonKeepsCalendarsOthersNeed)
{
    Staff* anna = person();
    Task* tasks[] = {addTask(), addTask(), addTask()};
    for (Task* task : tasks)
        task->addResourceWithID(anna->uniqueID());
    // Copied before killSelf, because the project no longer holds the person afterwards.
    const qint64 own = *anna->calendarID();
    anna->killSelf();
    EXPECT_EQ(project->resourceFromID(0), nullptr);
    EXPECT_EQ(project->calendaFromID(own, false), nullptr);
    for (Task* task : tasks)
        EXPECT_TRUE(task->assignments().empty());

    // A person whose calendar is the project calendar, and one who shares a
    // calendar with another: the calendars stay.
    Staff* onProject = person(QStringLiteral("P"));
    // The person helper gave P a calendar too; from here on P uses the project's, and removing P
    // must not take that one away.
    onProject->setCalendarID(*project->calendarUID());
    Staff* sharing = person(QStringLiteral("S"));
    Staff* other = person(QStringLiteral("O"));
    other->setCalendarID(*sharing->calendarID());
    const qint64 shared = *sharing->calendarID();
    project->removeResource(onProject->uniqueID());
    // The other person still points to this calendar, so it has to outlive the one it was made
    // for.
    project->removeResource(sharing->uniqueID());
    EXPECT_NE(project->calendaFromID(*project->calendarUID(), false), nullptr);
    EXPECT_NE(project->calendaFromID(shared, false), nullptr);
}

TEST_F(ResourceTest, TheLoadOverTimeKeepsFractionsAndHiddenItems)
{
    Staff* anna = person();
    Task* monday = addTask(QStringLiteral("Monday"));
    Task* both = addTask(QStringLiteral("Both days"));
    monday->addResourceWithID(anna->uniqueID());
    both->addResourceWithID(anna->uniqueID());
    both->setAssigment(50.25, anna->uniqueID());
    monday->setAssigment(50, anna->uniqueID());
    monday->duration(28800);
    both->duration(2 * 28800);
    ASSERT_EQ(monday->endDate(), mon(17));
    ASSERT_EQ(both->endDate(), tue(17));
    // Hidden items still load the person.
    project->filter(TaskFilterCode::Kind::MileStones);
    anna->reloadDatas();

    const std::vector<LPTimePeriod>& periods = anna->periodsForVisualDiagram().periods();
    ASSERT_EQ(periods.size(), 2u);
    // Monday both tasks, more than the person's 100 percent; Tuesday one.
    EXPECT_EQ(periods[0].startDate(), monday->startDate());
    // 50 + 50.25 must come out as 100.25, neither rounded nor cut at 100. Both fractions are exact
    // in binary, so a plain equality check is enough.
    EXPECT_EQ(periods[0].units(), 100.25);
    EXPECT_GT(periods[0].units(), anna->unit());
    EXPECT_EQ(periods[0].tasksIDs(), (std::vector<qint64>{monday->uniqueID(), both->uniqueID()}));
    EXPECT_EQ(periods[1].units(), 50.25);
    EXPECT_EQ(periods[1].endDate(), both->endDate());
    EXPECT_EQ(anna->periodsForVisualDiagram().maxUnitVal(), 100.25);

    // The histogram travels with the plan.
    InMemoryDocument other;
    Project* loaded = Project::initWithFactoryObject(project->archiveData(), &other);
    // The loaded project gets no reloadDatas call here, so its periods are compared as loading
    // left them.
    EXPECT_EQ(loaded->resourceFromID(anna->uniqueID())->periodsForVisualDiagram().archiveData(),
              anna->periodsForVisualDiagram().archiveData());
}
