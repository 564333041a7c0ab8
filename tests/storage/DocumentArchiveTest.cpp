/*
 * Checks that a plan and its settings come through keyed-archive storage unchanged, and that
 * foreign, older or damaged archives give a plan or a refusal with a message. A live project is
 * turned into a ProjectSerializingFactory and then into bytes; reading goes back through an
 * ArchiveRead, which carries an error or an archive with a list of issues. The archive must be
 * given its document before deserializedProject rebuilds the plan, because the rebuild can draw on
 * that document's settings. Round-trip tests start from the fixture's document and project, while
 * the hand-made archives are put together object by object with PlistArchiveBuilder.
 */
#include "StorageFixture.h"

#include "PlistArchiveBuilder.h"

#include <random>

namespace {

// Adds a generator for large, regular plans to the storage fixture; the tests use it where the
// hand-built rich plan is too small to show ordering or pairing mistakes.
class DocumentArchiveTest : public StorageTest {
protected:
    // A plan of `groups` groups of `perGroup` tasks in a chain of links of
    // turning types and lags, a milestone per group, people and materials
    // on every third task, and two more calendars.
    void buildGeneratedPlan(int groups, int perGroup)
    {
        // Units come out as 50, 75, 100 and 125, so no two people are alike and a mix-up between
        // them shows in the comparison.
        std::vector<Staff*> people;
        for (int i = 0; i < 4; ++i)
            people.push_back(addPerson(QStringLiteral("Person %1").arg(i), 50 + 25 * i));
        Materials* material = addMaterial();
        auto night = CVCalendar::initWithDefaultsNight(&document);
        project->addCalendar(std::move(night), false);
        // Kept across the groups, so the chain runs on from the last task of one group to the
        // first task of the next.
        TaskProtocolMTG* previous = nullptr;
        int made = 0;
        for (int g = 0; g < groups; ++g) {
            Group* group = addGroup(QStringLiteral("Group %1").arg(g));
            for (int t = 0; t < perGroup; ++t) {
                Task* task = addTask(QStringLiteral("Task %1.%2").arg(g).arg(t), group->uniqueID());
                // Every third task takes the next person in turn: tasks 0, 3, 6 and 9 get people
                // 0, 1, 2 and 3, and task 12 starts again with person 0.
                if (made % 3 == 0)
                    task->addResourceWithID(people[static_cast<std::size_t>(made / 3) % people.size()]->uniqueID());
                // Tasks whose number divides by both 3 and 5, such as 0 and 15, carry a person and
                // the material together.
                if (made % 5 == 0)
                    task->addResourceWithID(material->uniqueID());
                // Only the very first task has nothing before it, so a plan of n tasks gets n - 1
                // chain links.
                if (previous) {
                    static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
                    // The test for 7 comes first: task 21 divides by both 7 and 3 and gets the
                    // lead of -1800, not the lag of 3600. Task 6 gets relation type FF with 3600,
                    // and task 5 gets SS with no lag.
                    link(previous, task, types[made % 4], made % 7 == 0 ? -1800.0 : made % 3 == 0 ? 3600.0 : 0.0);
                }
                previous = task;
                ++made;
            }
            // The milestone hangs off the chain without joining it, since previous stays on the
            // last task. perGroup has to be at least 1, or the first group would link from a null
            // item.
            link(previous, addMileStone(QStringLiteral("End %1").arg(g), group->uniqueID()));
        }
        project->formWBSStrings();
    }
};

// Compares the opened document with the original as whole data values first, then looks at single
// values that a comparison of two equally wrong sides would miss.
TEST_F(DocumentArchiveTest, ARichPlanAndItsSettingsAreTheSameAfterSavingAndOpening)
{
    buildRichPlan();
    changeSettings();
    InMemoryDocument opened;
    QStringList issues;
    saveAndOpen(document, opened, &issues);
    // An archive written by the program itself must read without a single reported misfit; the
    // joined list is printed when it does not.
    EXPECT_TRUE(issues.isEmpty()) << issues.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opened.project()->archiveData(), project->archiveData());
    EXPECT_EQ(opened.projectSettings()->archiveData().printSettings, document.projectSettings()->printSettings());
    EXPECT_EQ(opened.projectSettings()->archiveData().criticalPaths, document.projectSettings()->archiveData().criticalPaths);
    // Literal values rather than a comparison of the two documents: a setting that never took
    // effect would be equal on both sides but fails here. 41.5 has an exact float form, so plain
    // equality holds.
    EXPECT_EQ(opened.projectSettings()->currency().ISOcode(), QStringLiteral("EUR"));
    EXPECT_EQ(opened.projectSettings()->horisontalScale(), 41.5f);
    // Spot checks beside the whole: dates, a lead, a colour, a person.
    const TaskProtocolMTG* dig = nullptr;
    // The item is found by title, and its id is then used to look up the original, so the date
    // check also depends on the id coming through unchanged.
    for (const auto& [id, item] : opened.project()->tasks())
        if (item->title() == QStringLiteral("Dig"))
            dig = item;
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(dig->startDate(), project->taskFromID(dig->uniqueID())->startDate());
    EXPECT_EQ(dig->archiveData().compliteColor, Color::fromBytes(0, 200, 0));
    // A lead is a negative buffer. It is searched for by value, -28800 being eight hours in
    // seconds, because the sign is what a careless conversion would lose.
    bool lead = false;
    for (const auto& [id, relation] : opened.project()->relations())
        lead = lead || relation->archiveData().connectionTimeBuffer == -28800;
    EXPECT_TRUE(lead);
}

// Our document bytes as another reader of the format sees them.
TEST_F(DocumentArchiveTest, ASavedPlanIsAKeyedArchiveForLibplist)
{
    buildRichPlan();
    const QByteArray bytes =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*project, &document));
    // Starts as null so that the assertion after parsing can tell a failed parse from a good one.
    // The nodes fetched below belong to this tree and stay valid until plist_free.
    plist_t top = nullptr;
    plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &top);
    ASSERT_NE(top, nullptr);
    // A keyed archive keeps its objects in one flat table and refers to them by UID, the index
    // into that table. Each step below therefore reads a UID first and then fetches the entry it
    // points to.
    plist_t objects = plist_dict_get_item(top, "$objects");
    uint64_t uid = 0;
    plist_get_uid_val(plist_dict_get_item(plist_dict_get_item(top, "$top"), "root"), &uid);
    plist_t root = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    // Gives the stored class name of an object: its "$class" UID leads to a class entry in the
    // same table, and that entry holds "$classname".
    const auto classOf = [objects](plist_t object) {
        uint64_t classUid = 0;
        plist_get_uid_val(plist_dict_get_item(object, "$class"), &classUid);
        char* name = nullptr;
        plist_get_string_val(plist_dict_get_item(plist_array_get_item(objects, static_cast<uint32_t>(classUid)),
                                                 "$classname"),
                             &name);
        // plist_get_string_val hands out an allocated copy that the caller owns, so the text is
        // taken over into a QString before the copy is freed.
        const QString text = QString::fromUtf8(name);
        free(name);
        return text;
    };
    EXPECT_EQ(classOf(root), QStringLiteral("ProjectSerializingFactory"));
    // uid is used again for each hop: first the list object under "resources", then the first
    // entry of that list.
    plist_get_uid_val(plist_dict_get_item(root, "resources"), &uid);
    // A list is an object of its own in the table, with its members as UIDs under "NS.objects", so
    // the size can only be checked after this extra step.
    plist_t resources = plist_dict_get_item(plist_array_get_item(objects, static_cast<uint32_t>(uid)), "NS.objects");
    ASSERT_EQ(plist_array_get_size(resources), 2u);
    plist_get_uid_val(plist_array_get_item(resources, 0), &uid);
    // The spelling "Resorce" is part of the stored format. Correcting it in the code would change
    // what other readers find in the file.
    EXPECT_EQ(classOf(plist_array_get_item(objects, static_cast<uint32_t>(uid))),
              QStringLiteral("ResorceSerializingFactory"));
    plist_free(top);
}

// The opened plan's time lines exist before its items are re-dated: an
// effort change of a person's task moves it as it moves the original.
TEST_F(DocumentArchiveTest, AnOpenedPlanSchedulesItsItemsAsTheOriginalDoes)
{
    buildRichPlan();
    InMemoryDocument opened;
    saveAndOpen(document, opened);
    // Checked before the edits, because the comparison below is about items being rescheduled and
    // not just stored.
    ASSERT_NE(opened.project()->timeLines(), nullptr);
    int changed = 0;
    for (const auto& [id, item] : project->tasks()) {
        // Items that are not a Task give null here and are skipped, as are tasks without
        // resources; only the remaining ones get a new effort.
        auto* original = dynamic_cast<Task*>(item);
        auto* copy = dynamic_cast<Task*>(opened.project()->taskFromID(id));
        if (!original || original->archiveData().resourcesKeys.empty())
            continue;
        ASSERT_NE(copy, nullptr);
        // Three times 28800 seconds, that is 24 working hours. Original and copy are changed in
        // the same turn of the loop, so both plans pass through the same series of states.
        original->effort(3 * 28800.0);
        copy->effort(3 * 28800.0);
        EXPECT_EQ(copy->endDate(), original->endDate());
        // Equal end dates alone would also hold if neither plan had scheduled anything; a task
        // that ends where it starts is ruled out here.
        EXPECT_NE(copy->endDate(), copy->startDate());
        ++changed;
    }
    // Guards the loop itself: if the items were skipped by mistake, the checks inside would pass
    // without ever running.
    EXPECT_EQ(changed, 2);
    // Compares everything after the edits, so a shift in items that were not edited directly
    // counts too.
    EXPECT_EQ(opened.project()->archiveData(), project->archiveData());
}

// Runs the round trip on 200 tasks with 8 groups and 8 milestones, enough for ordering and id
// mistakes to show that a handful of items would hide.
TEST_F(DocumentArchiveTest, AGeneratedPlanIsTheSameAfterSavingAndOpening)
{
    buildGeneratedPlan(8, 25);
    InMemoryDocument opened;
    saveAndOpen(document, opened);
    const ProjectArchiveData before = project->archiveData();
    const ProjectArchiveData after = opened.project()->archiveData();
    // The parts are compared before the whole, so that a failure names the part that differs
    // instead of only saying that two large values are unequal.
    EXPECT_EQ(after.tasks.size(), before.tasks.size());
    EXPECT_EQ(after.relations, before.relations);
    EXPECT_EQ(after.resources, before.resources);
    EXPECT_EQ(after.calendars, before.calendars);
    EXPECT_EQ(after, before);
    // A second save of the opened plan gives the same bytes.
    EXPECT_EQ(DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*opened.project(), &opened)),
              DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*project, &document)));
}

// A document of the older single-calendar model: no "calendars", no
// "calendarUID"; the settings' calendar becomes the project calendar.
TEST_F(DocumentArchiveTest, AnArchiveWithoutCalendarsTakesTheSettingsCalendar)
{
    PlistArchiveBuilder archive;
    const uint64_t root = archive.object("ProjectSerializingFactory",
                                         {{"taskCurID", archive.integer(0)}, {"startDate", archive.date(mon(8))}});
    ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(archive.bytes(root));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // The missing key has to stay visible as an absent list, because an absent list is what makes
    // the rebuild turn to the settings' calendar.
    EXPECT_FALSE(read.archive->calendars());
    InMemoryDocument opened;
    // Must come before the rebuild: the calendar to take over is found through this document's
    // settings.
    read.archive->setDocument(&opened);
    Project* rebuilt = read.archive->deserializedProject(true);
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(rebuilt->calendarStore().calendars().size(), 1u);
    // calendarUID() is optional, and an empty optional equals no id, so this also fails if the
    // calendar was added without being made the project calendar.
    EXPECT_EQ(rebuilt->calendarStore().calendars()[0]->uniqueID(), rebuilt->calendarStore().calendarUID());
}

// An older document whose only calendar, its settings', has no working day:
// the project calendar made from it keeps one from the first reading on, as
// it would when the plan is stored and read again.
TEST_F(DocumentArchiveTest, AnOlderCalendarWithoutAWorkingDayGivesTheSamePlanReadOnceOrTwice)
{
    PlistArchiveBuilder archive;
    const uint64_t root = archive.object("ProjectSerializingFactory",
                                         {{"taskCurID", archive.integer(0)}, {"startDate", archive.date(mon(8))}});
    ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(archive.bytes(root));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    InMemoryDocument once;
    // Takes a default calendar and empties both its working plan and its week days, so that no
    // working day is left from either.
    std::unique_ptr<CVCalendar> idle = CVCalendar::initWithDefaults(&once);
    idle->setWorkingPlanCalendar(CVCalendar::WorkingPlan{});
    idle->setWeekDays({});
    // Placed in the settings before the rebuild, which takes its calendar from there because the
    // archive has none.
    once.projectSettings()->setCalendar(std::move(idle));
    read.archive->setDocument(&once);
    const Project* plan = read.archive->deserializedProject(true);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->calendarStore().calendarUID());
    const CVCalendar* calendar = plan->calendarStore().calendar(*plan->calendarStore().calendarUID());
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->hasWorkingWeekDay());

    // The second reading finds a stored calendar and so takes the other path. If the working day
    // were added only on that path, the two results would differ.
    InMemoryDocument twice;
    saveAndOpen(once, twice);
    EXPECT_EQ(twice.project()->archiveData().calendars, once.project()->archiveData().calendars);
}

// A project without calendars in a document whose settings hold one stores
// that calendar, converted, as its only calendar and project calendar; the
// live project is left as it is.
TEST_F(DocumentArchiveTest, AProjectWithoutCalendarsStoresTheSettingsCalendar)
{
    InMemoryDocument older;
    older.setProject(std::make_unique<Project>(&older));
    // Sets the id that the converted calendar is expected to receive. An unusual value like 4
    // shows that the counter was used and not a fixed 0.
    older.project()->setCalendarCurID(4);
    ASSERT_NE(older.projectSettings()->calendar(), nullptr);
    const ProjectSerializingFactory stored = ProjectSerializingFactory::initWithProject(*older.project(), &older);
    ASSERT_TRUE(stored.calendars());
    ASSERT_EQ(stored.calendars()->size(), 1u);
    EXPECT_EQ(stored.calendars()->front().data().uniqueID, 4);
    EXPECT_EQ(stored.readBack().calendarUID, 4);
    // The conversion happens in the stored copy only; saving must not add a calendar to the
    // project the user has open.
    EXPECT_TRUE(older.project()->calendarStore().calendars().empty());

    // Goes on through real bytes, so that the converted calendar and its id are shown to survive
    // reading as well as being present in the factory.
    ArchiveRead<ProjectSerializingFactory> read =
        DocumentArchive::unarchivedProject(DocumentArchive::archivedData(stored));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    InMemoryDocument opened;
    read.archive->setDocument(&opened);
    Project* plan = read.archive->deserializedProject(true);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->calendarStore().calendars().size(), 1u);
    EXPECT_EQ(plan->calendarStore().calendarUID(), 4);
    EXPECT_EQ(plan->calendarStore().calendars()[0]->uniqueID(), 4);
}

// Written with libplist alone, with the edge cases of the key tables.
TEST_F(DocumentArchiveTest, AnArchiveWrittenByAnotherWriterReadsIntoTheExpectedPlan)
{
    // Each call that makes a value or object returns its number in the archive, and a containing
    // object is given these numbers. Inner objects therefore have to be made before the ones that
    // refer to them, and the root comes last.
    PlistArchiveBuilder a;
    const auto interval = [&a](int fromHour, int toHour) {
        return a.object("TimeIntervaleSerializingFactory",
                        {{"beginning", a.timeOfDay(fromHour, 0, 0)}, {"end", a.timeOfDay(toHour, 0, 0)}});
    };
    std::vector<uint64_t> weekDays;
    for (int day = 1; day <= 7; ++day) {
        // Days count from 1 to 7 with 6 as Friday, so 2 to 6 is Monday to Friday. Days 1 and 7 get
        // an empty list of times.
        const bool working = day >= 2 && day <= 6;
        std::vector<uint64_t> times;
        if (working)
            times = {interval(8, 12), day == 6 ? interval(13, 0) : interval(13, 17)};
        weekDays.push_back(a.object("WeekDaySerializingFactory", {{"workingTimes", a.array(times, "NSMutableArray")},
                                                                   {"isDayWorking", a.boolean(working)},
                                                                   {"dayType", a.integer(day)}}));
    }
    // No "isBaseCalendar" and no "title": a base calendar titled "Standard".
    const uint64_t calendar = a.object("CalendarSerializingFactory", {{"uniqueID", a.integer(0)},
                                                                       {"workWeekDays", a.array(weekDays)},
                                                                       {"workExceptions", a.array({})}});
    const uint64_t colour = a.object("Color", {{"red", a.real(0.25)}, {"green", a.real(0.5)}, {"blue", a.real(1.0)},
                                               {"alpha", a.real(1.0)}});
    // Sets several traps at once: a fractional progress of 37.5, three resource keys against two
    // amounts, and a key 99 that no resource has.
    const uint64_t dig = a.object("TaskSerializingFactory",
                                  {{"type", a.integer(2)}, {"uniqueID", a.integer(1)}, {"title", a.text("Dig")},
                                   {"startDate", a.date(mon(8))}, {"endDate", a.date(mon(17))},
                                   {"duration", a.real(28800)}, {"effort", a.real(28800)},
                                   {"comlited", a.real(37.5)}, {"father", a.integer(-1)},
                                   {"curentPosition", a.integer(0)}, {"priority", a.integer(500)},
                                   {"resourcesKeys", a.integers({1, 2, 99})}, {"resourcesValues", a.integers({50, 3})},
                                   {"relations", a.integers({0})}, {"color", colour},
                                   {"totalTaskCost", a.real(12345)}});
    // Has the same progress of 37.5 as the task above but type 3, to show that the fraction is
    // treated differently for the two types.
    const uint64_t group = a.object("TaskSerializingFactory",
                                    {{"type", a.integer(3)}, {"uniqueID", a.integer(2)}, {"title", a.text("Phase")},
                                     {"father", a.integer(-1)}, {"curentPosition", a.integer(1)},
                                     {"comlited", a.real(37.5)}, {"childrens", a.integers({3})},
                                     {"collapsedInUI", a.boolean(true)}});
    // Leaves out "endDate" on purpose; reading must keep it absent instead of making up a date.
    const uint64_t milestone = a.object("TaskSerializingFactory",
                                        {{"type", a.integer(1)}, {"uniqueID", a.integer(3)}, {"title", a.text("Ready")},
                                         {"father", a.integer(2)}, {"curentPosition", a.integer(2)},
                                         {"startDate", a.date(tue(8))}, {"resourcesKeys", a.integers({2})},
                                         {"resourcesValues", a.integers({4})}, {"relations", a.integers({0})}});
    // Type 9 is not a known kind, and the next item has no type at all. Both count as unknown and
    // must not take their neighbours with them.
    const uint64_t unknown = a.object("TaskSerializingFactory", {{"type", a.integer(9)}, {"uniqueID", a.integer(4)}});
    const uint64_t kindless = a.object("TaskSerializingFactory", {{"uniqueID", a.integer(5)}});
    // Points to calendar 42, while the archive holds only calendar 0.
    const uint64_t anna = a.object("ResorceSerializingFactory",
                                   {{"typeR", a.integer(1)}, {"uniqueID", a.integer(1)}, {"title", a.text("Anna")},
                                    {"unit", a.integer(100)}, {"productivity", a.integer(100)},
                                    {"calendarID", a.integer(42)}, {"tasks", a.integers({1})}});
    const uint64_t cement = a.object("ResorceSerializingFactory",
                                     {{"typeR", a.integer(2)}, {"uniqueID", a.integer(2)}, {"title", a.text("Cement")},
                                      {"unit", a.integer(1)}, {"calendarID", a.integer(0)}, {"tasks", a.integers({1, 3})}});
    const uint64_t stranger = a.object("ResorceSerializingFactory", {{"typeR", a.integer(7)}, {"uniqueID", a.integer(5)}});
    // Kind 0 is left out like kind 7 but adds no issue: the three reports expected below are the
    // two odd items and the resource of kind 7.
    const uint64_t team = a.object("ResorceSerializingFactory", {{"typeR", a.integer(0)}, {"uniqueID", a.integer(6)}});
    const uint64_t lead = a.object("RelationSerializingFactory",
                                   {{"uniqueID", a.integer(0)}, {"from", a.integer(1)}, {"to", a.integer(3)},
                                    {"type", a.integer(0)}, {"connectionTimeBuffer", a.real(-28800)}});
    const uint64_t conflict = a.object("ConflictSerializingFactory",
                                       {{"type", a.integer(1)}, {"conflictSort", a.integer(0)}, {"uniqueID", a.integer(0)},
                                        {"guilty", a.integer(1)}, {"victom", a.integer(3)}});
    // Cement (2) is listed before Anna (1) under "resources", so the ascending order expected
    // later cannot simply come from the order in the file.
    const uint64_t root = a.object(
        "ProjectSerializingFactory",
        {{"direction", a.integer(0)}, {"taskCurID", a.integer(6)}, {"resourceCurID", a.integer(7)},
         {"relationCurID", a.integer(1)}, {"conflictCurID", a.integer(1)}, {"calendarCurID", a.integer(1)},
         {"startDate", a.date(mon(8))}, {"notes", a.text("From elsewhere")},
         {"tasks", a.array({dig, group, milestone, unknown, kindless})}, {"calendars", a.array({calendar})},
         {"calendarUID", a.integer(0)}, {"relations", a.array({lead})},
         {"resources", a.array({cement, anna, stranger, team})}, {"conflicts", a.array({conflict})},
         {"appVersion", a.text("9.9")}});

    ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(a.bytes(root));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Two items and one resource of unknown kinds: left out and reported.
    EXPECT_EQ(read.issues.size(), 3) << read.issues.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(read.issues.filter(QStringLiteral("unknown kind")).size(), 3);
    // Looks at the data after reading but before the rebuild, to tell what the reader itself
    // adjusts from what the rebuild adds.
    const ProjectArchiveData stored = read.archive->readBack();
    // Takes only ids that are in the data, since the search result is dereferenced without a
    // check.
    const auto storedItem = [&stored](qint64 id) {
        return *std::find_if(stored.tasks.begin(), stored.tasks.end(),
                             [id](const TaskArchiveData& t) { return t.uniqueID == id; });
    };
    // The fraction is cut off and not rounded: 37.5 becomes 37 for the task, while the group in
    // the next check keeps 37.5.
    EXPECT_EQ(storedItem(1).comlited, 37.0);
    EXPECT_EQ(storedItem(2).comlited, 37.5);
    EXPECT_EQ(storedItem(3).endDate, std::nullopt);

    InMemoryDocument opened;
    read.archive->setDocument(&opened);
    Project* plan = read.archive->deserializedProject(true);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->notes(), QStringLiteral("From elsewhere"));
    EXPECT_EQ(plan->taskCount(), 3);
    EXPECT_EQ(plan->taskFromID(4), nullptr);
    EXPECT_EQ(plan->taskFromID(5), nullptr);
    ASSERT_NE(plan->taskFromID(1), nullptr);
    EXPECT_EQ(plan->taskFromID(1)->title(), QStringLiteral("Dig"));
    // 0.25, 0.5 and 1.0 have exact float forms, so the colour can be compared without a tolerance.
    EXPECT_EQ(plan->taskFromID(1)->archiveData().color, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(plan->taskFromID(1)->startDate(), mon(8));
    // Keys and amounts pair up to the shorter list: resources 1 and 2.
    EXPECT_EQ(plan->taskFromID(1)->archiveData().resourcesKeys, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(plan->taskFromID(3)->archiveData().resourcesKeys, (std::vector<qint64>{2}));
    EXPECT_EQ(plan->taskFromID(3)->father(), 2);
    // Resources by ascending id without a stored order; kinds 0 and 7 left out.
    EXPECT_EQ(plan->resourcesOrder(), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(plan->resourceFromID(5), nullptr);
    EXPECT_EQ(plan->resourceFromID(6), nullptr);
    const auto* person = dynamic_cast<const Staff*>(plan->resourceFromID(1));
    ASSERT_NE(person, nullptr);
    // The person's stored calendar does not exist: it gets its own.
    ASSERT_TRUE(person->calendarID());
    // The dangling 42 must be replaced, and the next check makes sure that the new id leads to a
    // calendar that exists.
    EXPECT_NE(*person->calendarID(), 42);
    EXPECT_NE(plan->calendarStore().calendar(*person->calendarID()), nullptr);
    ASSERT_EQ(plan->relations().size(), 1u);
    EXPECT_EQ(plan->relations().begin()->second->archiveData().connectionTimeBuffer, -28800);
    ASSERT_EQ(plan->conflictes().size(), 1u);
    EXPECT_EQ(plan->conflictes().begin()->second->archiveData().conflictSort, ConflictProtocol::SortTP);
    const CVCalendar* standardCalendar = plan->calendarStore().calendar(0);
    ASSERT_NE(standardCalendar, nullptr);
    EXPECT_TRUE(standardCalendar->isBaseCalendar());
    EXPECT_EQ(plan->calendarStore().calendarUID(), 0);
    // Friday's interval stored to 00:00:00 ends at 23:59:59.
    const CalendarArchiveData calendarData = standardCalendar->archiveData();
    ASSERT_EQ(calendarData.workWeekDays.size(), 7u);
    // Index 5 is day 6, Friday, and its second interval is the one written as 13 to 0. Left at
    // 00:00:00, the end would lie before the beginning.
    EXPECT_EQ(calendarData.workWeekDays[5].workingTimes[1].end, DateComponents::timeOfDay(23, 59, 59));
    // Ids continue past the highest stored one.
    EXPECT_GT(plan->taskCurID(), 3);
}

// Reads settings that carry only a few keys: what is stored must arrive, and what is absent must
// fall back to its default.
TEST_F(DocumentArchiveTest, SettingsWrittenByAnotherWriterRead)
{
    PlistArchiveBuilder a;
    // Three format keys stand against two values, so 2 pairs with true, 3 with false, and 4 is
    // dropped, as with the resource lists of a task.
    const uint64_t root = a.object("ProjectSettingsSerializingFactory",
                                   {{"verticalScale", a.real(20)}, {"currency", a.text("EUR")},
                                    {"durationFormatKeys", a.integers({2, 3, 4})},
                                    {"durationFormatValues", a.array({a.boolean(true), a.boolean(false)})},
                                    {"timeOfDay", a.boolean(true)}});
    ArchiveRead<ProjectSettingsSerializingFactory> read = DocumentArchive::unarchivedSettings(a.bytes(root));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    read.archive->setDocument(&document);
    const std::unique_ptr<ProjectSettings> settings = read.archive->deserializedSettings();
    // The stored 20 comes back unchanged from verticalScaleIOS(), while verticalScale() gives 30
    // for the same setting; the two are not interchangeable.
    EXPECT_EQ(settings->verticalScaleIOS(), 20.0f);
    EXPECT_EQ(settings->verticalScale(), 30.0f);
    EXPECT_EQ(settings->horisontalScale(), ProjectSettingsSerializingFactory::DefaultHorizontalScale);
    EXPECT_EQ(settings->currency().ISOcode(), QStringLiteral("EUR"));
    EXPECT_EQ(settings->effortFormat(), ProjectSettings::defaultEffortFormat());
    EXPECT_EQ(settings->durationFormat(), (QMap<int, bool>{{2, true}, {3, false}}));
    EXPECT_TRUE(settings->timeOfDay());
    EXPECT_EQ(settings->colorTheme(), 0u);
}

// Archives made to mislead: each is refused with a message, or read with
// the rest of its contents kept and the misfit reported.
TEST_F(DocumentArchiveTest, CraftedArchivesAreRefusedOrReadWithoutLosingTheRest)
{
    // For a refused case the two counts are not looked at. Otherwise items is the number of items
    // in the rebuilt plan and issues the number of misfits reported.
    struct Case {
        const char* name;
        // Held as a function so that the bytes are made inside the loop, under the trace that
        // names the case.
        std::function<QByteArray()> bytes;
        bool refused;
        int items;
        int issues;
    };
    // Puts a sound task with id 0 titled "Kept" behind the given items, so the reader has to get
    // past the misfit to reach it. Further keys for the project can be passed in fields.
    const auto withTasks = [](PlistArchiveBuilder& a, std::vector<uint64_t> extra,
                              std::vector<std::pair<std::string, uint64_t>> fields = {}) {
        extra.push_back(a.object("TaskSerializingFactory", {{"type", a.integer(2)}, {"uniqueID", a.integer(0)},
                                                            {"title", a.text("Kept")}}));
        fields.emplace_back("tasks", a.array(extra));
        return a.object("ProjectSerializingFactory", fields);
    };
    const QByteArray good = [this] {
        buildRichPlan();
        return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*project, &document));
    }();
    const std::vector<Case> cases = {
        {"settings read as a project",
         [] {
             // A sound archive in itself; only the class of its root object is wrong, and that
             // alone must lead to a refusal.
             return DocumentArchive::archivedData(ProjectSettingsSerializingFactory(ProjectSettingsArchiveData()));
         },
         true, 0, 0},
        {"a link among the items",
         [&] {
             PlistArchiveBuilder a;
             // The link is left out and reported once, and only "Kept" remains.
             return a.bytes(withTasks(a, {a.object("RelationSerializingFactory", {{"uniqueID", a.integer(7)}})}));
         },
         false, 1, 1},
        {"an item where a colour belongs",
         [&] {
             PlistArchiveBuilder a;
             const uint64_t inner = a.object("TaskSerializingFactory", {{"type", a.integer(2)}});
             // Only the colour is lost here. The item around it stays, which is why two items are
             // expected and not one.
             return a.bytes(withTasks(a, {a.object("TaskSerializingFactory", {{"type", a.integer(2)},
                                                                              {"uniqueID", a.integer(1)},
                                                                              {"color", inner}})}));
         },
         false, 2, 1},
        {"a number as title and a text as counter",
         [&] {
             PlistArchiveBuilder a;
             // Two misfits at different levels, one in an item and one in the project, each
             // reported on its own while both items stay.
             return a.bytes(withTasks(
                 a, {a.object("TaskSerializingFactory", {{"type", a.integer(2)}, {"uniqueID", a.integer(1)},
                                                         {"title", a.integer(5)}})},
                 {{"taskCurID", a.text("many")}}));
         },
         false, 2, 2},
        {"a list of items that is a text",
         [&] {
             PlistArchiveBuilder a;
             // The whole list is unusable, but the project around it still opens, empty and with
             // one report.
             return a.bytes(a.object("ProjectSerializingFactory", {{"tasks", a.text("none")}}));
         },
         false, 0, 1},
        {"no keys at all",
         [&] {
             PlistArchiveBuilder a;
             // Missing keys are normal for older documents, so they give an empty plan and no
             // report.
             return a.bytes(a.object("ProjectSerializingFactory", {}));
         },
         false, 0, 0},
        {"an item containing itself",
         [&] {
             PlistArchiveBuilder a;
             // Following the colour would lead back to the same item without end, so the archive
             // as a whole is refused.
             return a.bytes(withTasks(a, {a.selfReferring("TaskSerializingFactory", "color")}));
         },
         true, 0, 0},
        {"a reference past the objects",
         [&] {
             PlistArchiveBuilder a;
             // 9999 stands where an object's number belongs and lies far beyond the few objects
             // made here.
             return a.bytes(withTasks(a, {a.object("TaskSerializingFactory", {{"title", 9999}})}));
         },
         true, 0, 0},
        {"truncated", [&] { return good.left(good.size() - 40); }, true, 0, 0},
        {"not a property list", [] { return QByteArrayLiteral("Project.cbin"); }, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(c.bytes());
        if (c.refused) {
            EXPECT_FALSE(read.ok());
            EXPECT_FALSE(read.error.isEmpty());
            // A refused read has no archive to rebuild, so the checks below must not be reached.
            continue;
        }
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.issues.size(), c.issues) << read.issues.join(QLatin1Char('\n')).toStdString();
        InMemoryDocument opened;
        read.archive->setDocument(&opened);
        Project* plan = read.archive->deserializedProject(true);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->taskCount(), c.items);
        if (c.items) {
            EXPECT_EQ(plan->taskFromID(0)->title(), QStringLiteral("Kept"));
            // The ids in use run from 0 to items - 1 where two items are kept. The counter has to
            // lie above them even in the case where it was stored as the text "many".
            EXPECT_GT(plan->taskCurID(), c.items - 1);
        }
    }
    // Limits on the number of objects hold for documents too.
    KeyedArchiveLimits few;
    // The same bytes are read twice, once with room for 50 objects and once with the default
    // limits, so the refusal can only come from the limit.
    few.maxObjects = 50;
    EXPECT_FALSE(DocumentArchive::unarchivedProject(good, few).ok());
    EXPECT_TRUE(DocumentArchive::unarchivedProject(good).ok());
}

// A few kilobytes whose lists refer to one object again and again stand for
// billions of values: refused, and quickly.
TEST_F(DocumentArchiveTest, AnArchiveOfListsOfSharedListsIsRefused)
{
    PlistArchiveBuilder a;
    // Nested sharing: 100 times one calendar, each with 3000 times one day, each with 3000 times
    // one interval. Spelled out that is 900,000,000 intervals, from only 6100 list entries.
    const uint64_t interval = a.object("TimeIntervaleSerializingFactory", {{"beginning", a.timeOfDay(8, 0, 0)}});
    const uint64_t day = a.object("WeekDaySerializingFactory",
                                  {{"workingTimes", a.array(std::vector<uint64_t>(3000, interval))}});
    const uint64_t calendar =
        a.object("CalendarSerializingFactory", {{"workWeekDays", a.array(std::vector<uint64_t>(3000, day))}});
    const uint64_t root =
        a.object("ProjectSerializingFactory", {{"calendars", a.array(std::vector<uint64_t>(100, calendar))}});
    const QByteArray bytes = a.bytes(root);
    // Makes sure that the input really is small, so that the refusal below is about what the lists
    // stand for and not about the size of the file.
    EXPECT_LT(bytes.size(), 100000);
    const ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.error.isEmpty());
}

// Random damage to a saved plan, read and rebuilt: a plan or a refusal with
// a message, never a crash.
TEST_F(DocumentArchiveTest, DamagedDocumentsNeverCrashTheReaderOrTheRebuild)
{
    buildRichPlan();
    const QByteArray good =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*project, &document));
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 random(31337);
    int rebuilt = 0;
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        // The copy is detached on the first write, which leaves good untouched and starts each
        // round from the undamaged plan.
        QByteArray data = good;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i) {
            const qsizetype at = static_cast<qsizetype>(random() % static_cast<quint32>(data.size()));
            // Either flips one bit or puts in a random byte. Small flips tend to leave the
            // structure readable and reach the rebuild, while a whole byte more often breaks it.
            data[at] = static_cast<char>(random() % 2 ? data[at] ^ (1 << (random() % 8)) : random());
        }
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(data);
        if (!read.ok()) {
            EXPECT_FALSE(read.error.isEmpty());
            ++refused;
            continue;
        }
        InMemoryDocument opened;
        read.archive->setDocument(&opened);
        // Whatever the reader accepts must also rebuild; damage that gets past the reader may not
        // end in a missing plan.
        ASSERT_NE(read.archive->deserializedProject(true), nullptr);
        ++rebuilt;
    }
    // Both outcomes must occur, or the 600 rounds would have tried only the reader's refusals or
    // only the rebuild.
    EXPECT_GT(rebuilt, 0);
    EXPECT_GT(refused, 0);
}

} // namespace

namespace {

// More colours than a thread keeps encoded: each item's colour objects are
// made while the item is written and freed after it, and none may be taken
// for another that comes to lie at the same address.
TEST_F(DocumentArchiveTest, EveryColourOfAPlanOfManyColoursIsSavedAsItIs)
{
    std::vector<Task*> tasks;
    for (int i = 0; i < 80; ++i) {
        Task* task = addTask(QStringLiteral("T%1").arg(i));
        // The loop number goes straight into one channel of each colour, so the 80 colours of each
        // kind all differ. Task 40 gets (40, 215, 24) here, then (120, 40, 17) and (5, 200, 40).
        task->color(Color::fromBytes(i, 255 - i, (i * 7) % 256));
        task->borderColor(Color::fromBytes((i * 3) % 256, i, 17));
        task->compliteColor(Color::fromBytes(5, (i * 5) % 256, i));
        tasks.push_back(task);
    }
    InMemoryDocument opened;
    saveAndOpen(document, opened);
    for (Task* task : tasks) {
        SCOPED_TRACE(task->title().toStdString());
        // Looked up by id, so each colour is compared with that of its own task; a colour taken
        // from a neighbour would differ in at least one channel.
        const TaskProtocolMTG* read = opened.project()->taskFromID(task->uniqueID());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->color(), task->color());
        EXPECT_EQ(read->borderColor(), task->borderColor());
        EXPECT_EQ(read->compliteColor(), task->compliteColor());
    }
}

} // namespace
