/*
 * Checks the project as the owner of its tasks, resources and calendars: which titles and ids it
 * hands out, how it finds and removes items, and how it dates the plan again after a calendar
 * change. The tests share the plan that the fixture builds, with its document, project and
 * standard calendar. Several set the id counters by hand, because both the free titles and the new
 * ids depend on them. The calendar tests change a calendar first and then report it to the
 * project, which moves the dates and posts the notifications.
 */
#include "ModelFixture.h"

using ProjectStoreTest = ModelTest;

TEST_F(ProjectStoreTest, FreeItemTitlesTakeTheFirstNumberNoItemCarries)
{
    const QString word = QStringLiteral("Task");
    // No counter yet: the number after it, unchecked.
    project->setTaskCurID(0);
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 1"));

    std::vector<Task*> tasks;
    for (int n = 1; n <= 4; ++n)
        tasks.push_back(addTask(QStringLiteral("Task %1").arg(n)));
    // Titles 1 to 4 are taken, so with the counter at 5 the answer is the counter plus one, 6.
    project->setTaskCurID(5);
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 6"));

    // Renaming frees number 2, and a gap below the counter wins over the number after it.
    tasks[1]->title(QStringLiteral("Design"));
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 2"));

    // Empty titles are no candidates' owners; other words are their own.
    tasks[0]->title(QString());
    // An item with an empty title holds no number, so 1 is free again and comes before 2.
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 1"));
    EXPECT_EQ(project->newTaskName(QStringLiteral("Milestone")), QStringLiteral("Milestone 1"));

    // Only the exact title takes a number.
    for (const char* lookalike : {"Task 01", "Task 1x", "Task  1", "task 1", "Tasks 1"}) {
        // None of these may count as "Task 1": the comparison minds case, spacing and leading
        // zeros.
        SCOPED_TRACE(lookalike);
        tasks[0]->title(QString::fromLatin1(lookalike));
        EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 1"));
    }
}

TEST_F(ProjectStoreTest, FreeResourceAndCalendarTitles)
{
    addPerson(QStringLiteral("Resource 1"));
    addMaterial(QStringLiteral("Resource 3"));
    project->setResourceCurID(5);
    // Persons and materials share one run of numbers: 1 and 3 are taken by different kinds, which
    // leaves 2.
    EXPECT_EQ(project->newResourceName(), QStringLiteral("Resource 2"));

    // The two calendars below are added as working copies only, so the result shows that titles
    // still being edited count as taken.
    project->calendarStore().makeWorkingCopies();
    for (const char* title : {"Calendar 1", "Calendar 3"}) {
        auto copy = CVCalendar::initWithDefaults(&document);
        copy->setTitle(QString::fromLatin1(title));
        project->calendarStore().addWorkingCopy(std::move(copy));
    }
    project->setCalendarCurID(5);
    EXPECT_EQ(project->newCaledarName(), QStringLiteral("Calendar 2"));
}

TEST_F(ProjectStoreTest, ItemsByIdKeepTheOrderGivenAndSkipUnknownIds)
{
    Task* a = addTask(QStringLiteral("A"));
    Task* b = addTask(QStringLiteral("B"));
    MileStone* m = addMileStone(QStringLiteral("M"));
    // The ids are given in another order than the items were created in, so a result sorted by
    // creation or by id would fail. The unknown 999 leaves no null entry behind.
    const std::vector<TaskProtocolMTG*> found =
        project->taskObjectsWithTaskIDs({m->uniqueID(), 999, a->uniqueID(), b->uniqueID()});
    EXPECT_EQ(found, (std::vector<TaskProtocolMTG*>{m, a, b}));
    EXPECT_EQ(Project::taskIDsWithTaskObjects(found),
              (std::vector<qint64>{m->uniqueID(), a->uniqueID(), b->uniqueID()}));
    EXPECT_TRUE(project->taskObjectsWithTaskIDs({}).empty());
    EXPECT_EQ(project->taskFromID(999), nullptr);
}

TEST_F(ProjectStoreTest, IdsAreNeverReusedAfterDeletion)
{
    addTask(QStringLiteral("A"));
    Task* last = addTask(QStringLiteral("B"));
    // Read before killSelf, because the pointer must not be used once the item has removed itself.
    const qint64 freed = last->uniqueID();
    last->killSelf();
    EXPECT_EQ(project->taskFromIDInt(freed), nullptr);
    // The counter does not go back, so the new task gets the number after the freed one. An old
    // reference to that id can then not land on a different task.
    EXPECT_EQ(addTask(QStringLiteral("C"))->uniqueID(), freed + 1);
}

TEST_F(ProjectStoreTest, IdZeroIsReportedForTheExchange)
{
    // With the counter at 0 the next item gets id 0, which the default state of the plan does not
    // produce.
    project->setTaskCurID(0);
    project->setResourceCurID(0);
    EXPECT_FALSE(project->conteints0IdTask());
    EXPECT_FALSE(project->conteints0IdResource());
    EXPECT_EQ(addTask()->uniqueID(), 0);
    addPerson();
    EXPECT_TRUE(project->conteints0IdTask());
    EXPECT_TRUE(project->conteints0IdResource());
}

TEST_F(ProjectStoreTest, AddingACalendarWithItsIdLeavesTheCounter)
{
    auto night = CVCalendar::initWithDefaultsNight(&document);
    // Read before the move below, which leaves night empty.
    const qint64 id = night->uniqueID();
    const qint64 counter = project->calendarCurID();
    CVCalendar* stored = project->addCalendar(std::move(night), true);
    EXPECT_EQ(project->calendarCurID(), counter);
    EXPECT_EQ(project->calendaFromID(id, false), stored);
    EXPECT_EQ(project->calendars().back(), stored);

    // Removal hands the calendar back, and the returned pointer is gone after this statement. From
    // here on only the id may be used, not stored.
    EXPECT_EQ(project->removeCalendar(id, true).get(), stored);
    EXPECT_EQ(project->calendaFromID(id, false), nullptr);
    // Removing the same id a second time is harmless and gives null.
    EXPECT_EQ(project->removeCalendar(id, true), nullptr);
}

TEST_F(ProjectStoreTest, AnImportShellAlwaysHasAProjectCalendar)
{
    // A calendar that is not a base calendar and so may not be picked as the project calendar by
    // default.
    const auto ownCalendar = [&](qint64 id) {
        auto calendar = CVCalendar::initWithDefaults(&document);
        calendar->setUniqueID(id);
        calendar->setIsBaseCalendar(false);
        return calendar;
    };
    const auto baseCalendar = [&](qint64 id) {
        auto calendar = CVCalendar::initWithDefaults(&document);
        calendar->setUniqueID(id);
        return calendar;
    };
    // Kept to show at the end that building the shells left the live project alone.
    const qint64 liveProjectCalendar = *project->calendarUID();
    {
        SCOPED_TRACE("no base calendar among them, no id given: a new standard one");
        std::vector<std::unique_ptr<CVCalendar>> given;
        given.push_back(ownCalendar(0));
        given.push_back(ownCalendar(4));
        auto shell = Project::initWithDocumentCalendars(&document, std::move(given), -1);
        ASSERT_EQ(shell->calendars().size(), 3u);
        ASSERT_TRUE(shell->calendarUID());
        const CVCalendar* chosen = shell->calendaFromID(*shell->calendarUID(), false);
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(chosen->isBaseCalendar());
        // The highest id given is 4, so the added calendar takes 5 and the counter moves on to 6.
        EXPECT_EQ(chosen->uniqueID(), 5);
        EXPECT_EQ(shell->calendarCurID(), 6);
    }
    {
        SCOPED_TRACE("the first base calendar given");
        std::vector<std::unique_ptr<CVCalendar>> given;
        given.push_back(ownCalendar(3));
        given.push_back(baseCalendar(5));
        given.push_back(baseCalendar(6));
        auto shell = Project::initWithDocumentCalendars(&document, std::move(given), -1);
        EXPECT_EQ(shell->calendars().size(), 3u);
        // Calendar 3 comes first in the list but is not a base calendar, so it is passed over.
        EXPECT_EQ(shell->calendarUID(), std::optional<qint64>(5));
    }
    {
        SCOPED_TRACE("the id given");
        std::vector<std::unique_ptr<CVCalendar>> given;
        given.push_back(baseCalendar(7));
        given.push_back(baseCalendar(8));
        // The id passed in wins over the first base calendar, which would be 7.
        auto shell = Project::initWithDocumentCalendars(&document, std::move(given), 8);
        EXPECT_EQ(shell->calendarUID(), std::optional<qint64>(8));
    }
    {
        SCOPED_TRACE("no calendars at all");
        auto shell = Project::initWithDocumentCalendars(&document, {}, -1);
        ASSERT_EQ(shell->calendars().size(), 1u);
        EXPECT_EQ(shell->calendarUID(), std::optional<qint64>(shell->calendars().front()->uniqueID()));
    }
    // The document keeps its project.
    EXPECT_EQ(document.project(), project);
    EXPECT_EQ(project->calendarUID(), std::optional<qint64>(liveProjectCalendar));
}

namespace {

// Makes the whole day a rest day on the calendar.
void addHoliday(CVCalendar& calendar, double dayStart, double dayEnd)
{
    CVException holiday;
    holiday.setFromDate(dayStart);
    holiday.setToDate(dayEnd);
    holiday.setIsDayWorking(false);
    holiday.setTitle(QStringLiteral("Holiday"));
    // This replaces the whole list, so an earlier holiday on the same calendar is dropped.
    calendar.setExceptions({holiday});
}

} // namespace

TEST_F(ProjectStoreTest, ChangedCalendarsReDateTheChainInTheScheduleDirection)
{
    {
        SCOPED_TRACE("forward: the holiday on Monday pushes both");
        Task* a = addTask(QStringLiteral("A"));
        Task* b = addTask(QStringLiteral("B"));
        link(a, b);
        ASSERT_EQ(a->startDate(), mon(8));
        ASSERT_EQ(b->startDate(), tue(8));

        // Listening starts after the tasks are added and linked, so only the posts of the calendar
        // change are counted.
        PostCounter posts({Notifications::RefrashLockAllDrawNotifications, Notifications::ReloadAllInGantView,
                           Notifications::ReloadAllResourceView, Notifications::ChangeTask});
        addHoliday(*standard, at(2024, 3, 4), at(2024, 3, 4, 23, 59, 59));
        project->calendarsWasChanged({standard});
        EXPECT_EQ(a->startDate(), tue(8));
        EXPECT_EQ(a->endDate(), tue(17));
        EXPECT_EQ(b->startDate(), wed(8));
        // Five is the four fixed posts checked next plus at least one changed task. The count
        // check after them shows that the remaining posts are all ChangeTask.
        ASSERT_GE(posts.posted().size(), 5);
        EXPECT_EQ(posts.posted().mid(0, 4),
                  (QStringList{Notifications::RefrashLockAllDrawNotifications,
                               Notifications::RefrashLockAllDrawNotifications, Notifications::ReloadAllInGantView,
                               Notifications::ReloadAllResourceView}));
        EXPECT_EQ(posts.count(Notifications::ChangeTask), posts.posted().size() - 4);
        // Critical path calculation must not stay blocked once the dates are settled.
        EXPECT_FALSE(project->blockCalculatingCriticalPath());
        // The second block uses the same plan, so the tasks and the holiday have to go first.
        a->killSelf();
        b->killSelf();
        standard->setExceptions({});
        project->calendarsWasChanged({standard});
    }
    {
        SCOPED_TRACE("backward: the holiday on Thursday pulls the predecessor only");
        project->setDirection(Direction::Backward);
        // Friday at 17:00. Dating backward, B ends there and A has to end the working day before,
        // on Thursday.
        project->setEndDate(at(2024, 3, 8, 17));
        Task* a = addTask(QStringLiteral("A"));
        Task* b = addTask(QStringLiteral("B"));
        link(a, b);
        project->calendarsWasChanged({standard});
        ASSERT_EQ(b->endDate(), at(2024, 3, 8, 17));
        ASSERT_EQ(a->endDate(), at(2024, 3, 7, 17));

        addHoliday(*standard, at(2024, 3, 7), at(2024, 3, 7, 23, 59, 59));
        project->calendarsWasChanged({standard});
        // B lies after the holiday and is held by the project end, so only A moves, from Thursday
        // to Wednesday.
        EXPECT_EQ(b->endDate(), at(2024, 3, 8, 17));
        EXPECT_EQ(b->startDate(), at(2024, 3, 8, 8));
        EXPECT_EQ(a->endDate(), wed(17));
        EXPECT_EQ(a->startDate(), wed(8));
    }
}

TEST_F(ProjectStoreTest, ACalendarNothingUsesChangesNothing)
{
    Task* a = addTask(QStringLiteral("A"));
    CVCalendar* night = project->addCalendar(CVCalendar::initWithDefaultsNight(&document), true);
    PostCounter posts({Notifications::RefrashLockAllDrawNotifications, Notifications::ChangeTask});
    // The holiday falls on the very Monday the task works, so the date would move if the project
    // did not check which calendar the task uses.
    addHoliday(*night, at(2024, 3, 4), at(2024, 3, 4, 23, 59, 59));
    project->calendarsWasChanged({night});
    // Not even the lock notifications are posted, so an unused calendar costs no redraw.
    EXPECT_TRUE(posts.posted().isEmpty());
    EXPECT_EQ(a->startDate(), mon(8));
}
