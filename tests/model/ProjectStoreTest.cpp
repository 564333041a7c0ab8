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
    project->setTaskCurID(5);
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 6"));

    tasks[1]->title(QStringLiteral("Design"));
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 2"));

    // Empty titles are no candidates' owners; other words are their own.
    tasks[0]->title(QString());
    EXPECT_EQ(project->newTaskName(word), QStringLiteral("Task 1"));
    EXPECT_EQ(project->newTaskName(QStringLiteral("Milestone")), QStringLiteral("Milestone 1"));
}

TEST_F(ProjectStoreTest, FreeResourceAndCalendarTitles)
{
    addPerson(QStringLiteral("Resource 1"));
    addMaterial(QStringLiteral("Resource 3"));
    project->setResourceCurID(5);
    EXPECT_EQ(project->newResourceName(), QStringLiteral("Resource 2"));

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
    const qint64 freed = last->uniqueID();
    last->killSelf();
    EXPECT_EQ(project->taskFromIDInt(freed), nullptr);
    EXPECT_EQ(addTask(QStringLiteral("C"))->uniqueID(), freed + 1);
}

TEST_F(ProjectStoreTest, IdZeroIsReportedForTheExchange)
{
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
    const qint64 id = night->uniqueID();
    const qint64 counter = project->calendarCurID();
    CVCalendar* stored = project->addCalendar(std::move(night), true);
    EXPECT_EQ(project->calendarCurID(), counter);
    EXPECT_EQ(project->calendaFromID(id, false), stored);
    EXPECT_EQ(project->calendars().back(), stored);

    EXPECT_EQ(project->removeCalendar(id, true).get(), stored);
    EXPECT_EQ(project->calendaFromID(id, false), nullptr);
    EXPECT_EQ(project->removeCalendar(id, true), nullptr);
}

TEST_F(ProjectStoreTest, AnImportShellAlwaysHasAProjectCalendar)
{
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
        EXPECT_EQ(shell->calendarUID(), std::optional<qint64>(5));
    }
    {
        SCOPED_TRACE("the id given");
        std::vector<std::unique_ptr<CVCalendar>> given;
        given.push_back(baseCalendar(7));
        given.push_back(baseCalendar(8));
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
