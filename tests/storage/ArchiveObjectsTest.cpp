/*
 * Checks that each archived object of a plan survives being encoded, turned into bytes and read
 * back. A typical test builds live objects through the fixture, wraps one in its serializing
 * factory, sends it through throughBytes and compares the decoded data with what was built.
 * Several tests then go on to rebuild a live object and compare its archive data or encoding with
 * the source, because equal decoded data alone would not prove that the rebuild works. Other tests
 * inspect the encoded compound directly, to pin which keys are written, which hold nothing and how
 * numbers are stored. Factories whose rebuild needs the document get it after decoding, since
 * bytes cannot carry it.
 */
#include "PlainKeyedArchiver.h"
#include "StorageFixture.h"

#include "CalendarSerializingFactory.h"
#include "CriticalPathsSerializingFactory.h"
#include "ExceptionSerializingFactory.h"
#include "LPTimePeriodCollectionSerializingFactory.h"
#include "LPTimePeriodSerializingFactory.h"
#include "PrintSettingsHeaderSerializingFactory.h"
#include "PrintSettingsSerializingFactory.h"
#include "StoredColor.h"
#include "TimeIntervaleSerializingFactory.h"
#include "WeekDaySerializingFactory.h"

#include <array>
#include <bit>

namespace {

class ArchiveObjectsTest : public StorageTest {
protected:
    // The archived object of a factory, as written.
    template <typename Factory>
    static std::shared_ptr<const KeyedCompound> written(const Factory& factory)
    {
        // The returned pointer owns a heap copy of this value but points at the compound taken
        // from the local one. That holds only because copies of a KeyedValue share one compound;
        // if copying ever duplicated it, the pointer would dangle once this function returned.
        const KeyedValue value = factory.encodeWithCoder();
        EXPECT_NE(value.toObject(), nullptr);
        // Keep the compound alive past the value.
        return std::shared_ptr<const KeyedCompound>(std::make_shared<KeyedValue>(value), value.toObject());
    }
};

TEST_F(ArchiveObjectsTest, EveryItemKindComesBackThroughBytes)
{
    buildRichPlan();
    // The trace names the item in every failure message, which matters because one loop checks
    // items of several kinds.
    for (const auto& [id, item] : project->tasks()) {
        SCOPED_TRACE(item->title().toStdString());
        const TaskSerializingFactory built = TaskSerializingFactory::initWithAnyTask(*item, &document);
        const TaskSerializingFactory read = throughBytes(built);
        EXPECT_EQ(read.data(), built.data());
        EXPECT_EQ(read.type(), built.type());
        // The cost is asked of the decoded factory before it has a document, so it has to come
        // from the archived data alone.
        EXPECT_EQ(read.totalTaskCost(), item->totalCost());
        // Rebuilt, the item archives as it did.
        TaskSerializingFactory withDocument = read;
        // The copy gets the document while the decoded factory stays as it was read. Rebuilding
        // comes after this step.
        withDocument.setDocument(&document);
        const std::unique_ptr<TaskProtocolMTG> rebuilt = withDocument.deserializedAnyTask();
        ASSERT_NE(rebuilt, nullptr);
        // Live items are compared through their encodings: the rebuilt item is archived again, and
        // any field lost or altered in the rebuild shows up as a different value.
        EXPECT_EQ(TaskSerializingFactory::initWithAnyTask(*rebuilt, &document).encodeWithCoder(),
                  built.encodeWithCoder());
    }
}

TEST_F(ArchiveObjectsTest, KeysAKindLacksAreWrittenAsNothing)
{
    buildRichPlan();
    // For each type number, these are the keys that must be present but hold nothing. Type 3, for
    // example, has children and so lists only the two resource keys, while type 2 lists the
    // children and the two collapsed flags. A type missing from the map would make empty.at throw
    // in the loop below.
    const std::map<int, QStringList> empty = {
        {1, {ArchiveKey::endDate, ArchiveKey::duration, ArchiveKey::effort, ArchiveKey::effortDone,
             ArchiveKey::isEndDateConstant, ArchiveKey::childrens, ArchiveKey::collapsedInUI,
             ArchiveKey::collapsedInUIND}},
        {2, {ArchiveKey::childrens, ArchiveKey::collapsedInUI, ArchiveKey::collapsedInUIND}},
        {3, {ArchiveKey::resourcesKeys, ArchiveKey::resourcesValues}},
    };
    // Collects the types met, so that the test cannot pass merely because the plan lacks one of
    // them.
    std::set<int> seen;
    for (const auto& [id, item] : project->tasks()) {
        const TaskSerializingFactory factory = TaskSerializingFactory::initWithAnyTask(*item, &document);
        const int kind = static_cast<int>(*factory.type());
        seen.insert(kind);
        const auto object = written(factory);
        // All 33 keys are written, in the table's order.
        ASSERT_EQ(object->fields.size(), 33u);
        EXPECT_EQ(object->fields.front().first, ArchiveKey::type);
        EXPECT_EQ(object->fields.back().first, ArchiveKey::collapsedInUIND);
        // The comparison works in both directions: a listed key that holds a value fails, and so
        // does an unlisted key that holds nothing. The constraint date and the completion colour
        // are optional on any kind, so they may be empty exactly when the item itself has none.
        for (const auto& [key, value] : object->fields) {
            SCOPED_TRACE(QStringLiteral("kind %1 key %2").arg(kind).arg(key).toStdString());
            EXPECT_EQ(value.isNull(), empty.at(kind).contains(key) || (key == ArchiveKey::constraintDate
                                                                         && !item->archiveData().constraintDate)
                                         || (key == ArchiveKey::compliteColor && !item->archiveData().compliteColor));
        }
        // Completion is written as a single-precision real, not as a double or an integer.
        EXPECT_TRUE(object->value(ArchiveKey::comlited).isSingle());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(ArchiveObjectsTest, ACompletionKeepsItsFractionOnlyInAGroup)
{
    // Type 3 is the group. For types 1 and 2, 37.5 is still in the decoded data but becomes 37 in
    // readBack(), so the fraction is cut after decoding and not while writing. The value 37.5 is
    // exact in single precision, which allows the plain equality checks.
    for (const int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        TaskArchiveData data;
        data.type = kind;
        data.uniqueID = 5;
        data.comlited = 37.5;
        const TaskSerializingFactory read = throughBytes(TaskSerializingFactory(data));
        EXPECT_EQ(read.data().comlited, 37.5);
        EXPECT_EQ(read.readBack().comlited, kind == 3 ? 37.5 : 37.0);
    }
}

TEST_F(ArchiveObjectsTest, ResourcesComeBackThroughBytesAndAMaterialWritesNoPersonsKeys)
{
    buildRichPlan();
    // Counts the staff among the resources, so the person's side of the key check below is known
    // to have run.
    int people = 0;
    for (const qint64 id : project->resourcesOrder()) {
        const ResourcesProtocolGSME* resource = project->resourceFromID(id);
        SCOPED_TRACE(resource->resourceTitle().toStdString());
        // The same round trip as for items: decoded data first, then a rebuilt resource that must
        // encode to the same value as the original.
        const ResorceSerializingFactory built = ResorceSerializingFactory::initWithAnyResource(*resource, &document);
        ResorceSerializingFactory read = throughBytes(built);
        EXPECT_EQ(read.data(), built.data());
        read.setDocument(&document);
        const std::unique_ptr<ResourcesProtocolGSME> rebuilt = read.deserializedAnyResource();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(ResorceSerializingFactory::initWithAnyResource(*rebuilt, &document).encodeWithCoder(),
                  built.encodeWithCoder());
        const auto object = written(built);
        // A person and a material both write 19 keys. The five below hold nothing for a material,
        // but they are still present.
        ASSERT_EQ(object->fields.size(), 19u);
        for (const QString& key : {ArchiveKey::productivity, ArchiveKey::totalHours, ArchiveKey::emails,
                                   ArchiveKey::addresses, ArchiveKey::phoneNumbers})
            EXPECT_EQ(object->value(key).isNull(), !resource->isStaff()) << key.toStdString();
        people += resource->isStaff();
    }
    EXPECT_EQ(people, 1);
}

TEST_F(ArchiveObjectsTest, UnitsAndProductivityAreStoredAsWholeNumbers)
{
    // Both fractions lie above one half, so rounding would give 76 and 121. The expected 75 and
    // 120 show that the fraction is cut off.
    Staff* person = addPerson(QStringLiteral("Ben"), 75.6);
    person->setProductivity(120.9);
    const auto object = written(ResorceSerializingFactory::initWithAnyResource(*person, &document));
    EXPECT_EQ(object->value(ArchiveKey::unit).toInteger(), 75);
    EXPECT_EQ(object->value(ArchiveKey::productivity).toInteger(), 120);
    // The type is checked as well, because a successful toInteger() alone need not show that an
    // integer was stored.
    EXPECT_EQ(object->value(ArchiveKey::unit).type(), KeyedValue::Type::Integer);
}

// A file stores units as whole numbers. A material's units come back from
// the amounts its items use, fraction and all, and an amount keeps the
// fraction a person's units had; nothing of what the edits made is raised or
// cut on the way.
TEST_F(ArchiveObjectsTest, AmountsWithAFractionComeBackThroughBytes)
{
    // The crane starts as a person, is given amounts of 50 and 1 on two items, and only then
    // becomes a material. The order matters: the amounts under test are the ones the
    // transformation leaves behind.
    const qint64 crane = addPerson(QStringLiteral("Crane"))->uniqueID();
    Staff* anna = addPerson(QStringLiteral("Anna"));
    Task* lifting = addTask(QStringLiteral("Lifting"));
    Task* loading = addTask(QStringLiteral("Loading"));
    lifting->addResourceWithID(crane);
    lifting->setAssigment(50, crane);
    loading->addResourceWithID(crane);
    loading->setAssigment(1, crane);
    project->transformResource(crane, ResourceType::Materials);
    loading->addResourceWithID(anna->uniqueID());
    // Changing Anna's units after she was assigned also moves her amount on the item to 75.5. The
    // assertion confirms that the fraction exists before the round trip, without which the later
    // comparison would prove little.
    anna->unit(75.5);
    ASSERT_EQ(loading->assignmentAmount(anna->uniqueID()), 75.5);

    // The whole project is archived here, not a single resource, since a material's units can only
    // be recovered together with the items that use it.
    const ProjectSerializingFactory read =
        throughBytes(ProjectSerializingFactory::initWithProject(*project, &document));
    const std::unique_ptr<Project> again = Project::initCopyWithFactoryObject(read.readBack(), &document);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->taskFromID(lifting->uniqueID())->resources(), lifting->resources());
    EXPECT_EQ(again->taskFromID(loading->uniqueID())->resources(), loading->resources());
    EXPECT_EQ(again->resourceFromID(crane)->asMaterials()->unit(),
              project->resourceFromID(crane)->asMaterials()->unit());
    // Anna's own units lose their fraction, 75.5 becoming 75, although her amount on the loading
    // item, compared above with the rest of its resources, keeps 75.5.
    EXPECT_EQ(again->resourceFromID(anna->uniqueID())->asStaff()->unit(), 75.0);
}

TEST_F(ArchiveObjectsTest, LinksConflictsAndColoursComeBackThroughBytes)
{
    buildRichPlan();
    // Links are compared twice: as decoded data, and as the archive data of the relation rebuilt
    // with the document.
    for (const auto& [id, relation] : project->relations()) {
        const RelationSerializingFactory built = RelationSerializingFactory::initWithRelation(*relation, &document);
        RelationSerializingFactory read = throughBytes(built);
        EXPECT_EQ(read.data(), built.data());
        read.setDocument(&document);
        EXPECT_EQ(read.deserializedResource()->archiveData(), relation->archiveData());
    }
    // Exactly one conflict is required, which also makes it valid to dereference begin() below.
    ASSERT_EQ(project->conflictes().size(), 1u);
    const ConflictSerializingFactory record =
        ConflictSerializingFactory::initWithAnyConflict(*project->conflictes().begin()->second);
    const ConflictSerializingFactory readRecord = throughBytes(record);
    EXPECT_EQ(readRecord.data(), record.data());
    // Checked by value, because the equality above would also hold if the note were missing on
    // both sides.
    EXPECT_EQ(readRecord.data().resolvesForGuilty.value(QStringLiteral("note")), QStringLiteral("later"));
    EXPECT_EQ(readRecord.deserializedAnyConflict()->archiveData(), record.data());

    // The four components differ from one another, so swapping any two of them on the way would be
    // noticed. An absent colour is encoded as an empty value, not as a colour object.
    const StoredColor colour(Color{0.1f, 0.5f, 1.0f, 0.25f});
    EXPECT_EQ(throughBytes(colour).color(), colour.color());
    EXPECT_TRUE(StoredColor::encode(std::nullopt).isNull());
}

// Colours are encoded once and their objects shared: every colour read back
// is the one given, bit for bit, however many colours a plan has and in
// whatever order they come, colours that differ in one component alone (the
// alpha, or a zero's sign) included; and the archive is the one fresh
// objects give.
TEST_F(ArchiveObjectsTest, SharedColourObjectsReadBackAsTheColourGiven)
{
    // The first six are near misses for a lookup that compares too little. They differ in alpha
    // alone, in blue alone, in the sign of a zero blue, or in having red and green swapped or
    // equal.
    std::vector<Color> colours{{0.1f, 0.5f, 1.0f, 0.25f}, {0.1f, 0.5f, 1.0f, 0.5f}, {0.1f, 0.5f, 0.0f, 0.25f},
                               {0.1f, 0.5f, -0.0f, 0.25f}, {0.5f, 0.1f, 1.0f, 0.25f}, {0.1f, 0.1f, 1.0f, 0.25f}};
    // More colours than are kept for reuse.
    for (std::size_t i = 0; colours.size() < 2 * StoredColor::MaxKeptColors + 5; ++i)
        colours.push_back(Color::fromBytes(static_cast<int>(i * 37 % 256), static_cast<int>(i * 11 % 256), 128));
    // The colours are visited forwards, then backwards, then forwards again. With more than twice
    // as many entries as are kept, this mixes immediate repeats, at the turns, with returns after
    // many other colours have passed.
    std::vector<std::size_t> order;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < colours.size(); ++i)
            order.push_back(round == 1 ? colours.size() - 1 - i : i);
    // Components are compared as bit patterns because 0.0f == -0.0f is true for floats. As bits
    // they are 0x00000000 and 0x80000000, so a lost sign is caught.
    const auto bitsOf = [](const Color& c) {
        return std::array<quint32, 4>{std::bit_cast<quint32>(c.red), std::bit_cast<quint32>(c.green),
                                      std::bit_cast<quint32>(c.blue), std::bit_cast<quint32>(c.alpha)};
    };
    // Two parallel lists in visiting order: one from the static encode, which may hand out a
    // shared object, and one from a new StoredColor for each entry.
    std::vector<KeyedValue> shared;
    std::vector<KeyedValue> fresh;
    for (std::size_t i : order) {
        SCOPED_TRACE(i);
        const KeyedValue encoded = StoredColor::encode(colours[i]);
        ArchiveIssues issues;
        // The result has to stay in scope while the decoder below is in use, since the decoder is
        // given a reference to the compound inside it.
        const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(KeyedArchiver::archivedData(encoded));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(bitsOf(StoredColor::initWithCoder(ArchiveDecoder(*read.root->toObject(), issues)).color()),
                  bitsOf(colours[i]));
        shared.push_back(encoded);
        fresh.push_back(StoredColor(colours[i]).encodeWithCoder());
    }
    // Each list is archived as one array, so repeated colours meet in a single archive. Equal
    // bytes mean that sharing the objects has no effect on what is written.
    EXPECT_EQ(KeyedArchiver::archivedData(KeyedValue::array(shared)),
              PlainKeyedArchiver::archivedData(KeyedValue::array(fresh)));
}

// The rebuild follows "type", not the class number written beside it.
TEST_F(ArchiveObjectsTest, AConflictRecordIsRebuiltByItsType)
{
    // The two fields disagree on purpose: type 1 stands beside the class number SortTT. The
    // rebuilt conflict reports SortTP, so type decided and the stored number was ignored.
    ConflictArchiveData data;
    data.type = 1;
    data.conflictSort = ConflictProtocol::SortTT;
    data.uniqueID = 3;
    const std::unique_ptr<ConflictProtocol> rebuilt = throughBytes(ConflictSerializingFactory(data)).deserializedAnyConflict();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->archiveData().conflictSort, ConflictProtocol::SortTP);
}

TEST_F(ArchiveObjectsTest, CalendarsWithTheirPartsComeBackThroughBytes)
{
    buildRichPlan();
    // The calendar is looked up through the store's own UID, which is optional and is dereferenced
    // here, so the rich plan must have set one.
    CVCalendar* calendar = project->calendarStore().calendar(*project->calendarStore().calendarUID());
    ASSERT_NE(calendar, nullptr);
    // A copy of the archive data is filled up with the parts the live calendar may not use, so
    // that one round trip covers them all. The live calendar itself is not changed.
    CalendarArchiveData data = calendar->archiveData();
    ASSERT_FALSE(data.workWeekDays.empty());
    ASSERT_FALSE(data.workExceptions.empty());
    // The older model's tables too, as the settings' calendar holds them.
    const CalendarArchiveData old = document.projectSettings()->calendar()->archiveData();
    data.workingPlanCalendarKeys = old.workingPlanCalendarKeys;
    data.workingPlanCalendarValues = old.workingPlanCalendarValues;
    // One date key is paired with one list, which holds a single interval from 8:00 to 12:00. The
    // extra braces are the list for that key.
    data.workDayExceptionsKeys = {DateComponents::date(2024, 12, 24)};
    data.workDayExceptionsValuas = {{TimeIntervaleArchiveData{DateComponents::timeOfDay(8, 0, 0),
                                                              DateComponents::timeOfDay(12, 0, 0)}}};
    data.restDays = {DateComponents::date(2024, 12, 25)};
    ASSERT_FALSE(data.workingPlanCalendarKeys.empty());
    const CalendarSerializingFactory read = throughBytes(CalendarSerializingFactory(data, &document));
    EXPECT_EQ(read.data(), data);
    // Each part on its own.
    EXPECT_EQ(throughBytes(WeekDaySerializingFactory(data.workWeekDays[1])).data(), data.workWeekDays[1]);
    EXPECT_EQ(throughBytes(ExceptionSerializingFactory(data.workExceptions[0])).data(), data.workExceptions[0]);
    EXPECT_EQ(throughBytes(TimeIntervaleSerializingFactory(data.workWeekDays[1].workingTimes[0])).data(),
              data.workWeekDays[1].workingTimes[0]);
    // The older tables hold the live interval class.
    const auto object = written(CalendarSerializingFactory(data));
    // The table is an array of arrays: the outer index matches a key in the keys list, and the
    // inner array holds that key's intervals. Asking for the object by class name confirms which
    // class was written.
    const KeyedCompound* tables = object->value(ArchiveKey::workingPlanCalendarValues).toArray();
    ASSERT_NE(tables, nullptr);
    EXPECT_NE(tables->items[0].toArray()->items[0].toObject(ArchiveClass::TimeIntervale), nullptr);
    EXPECT_TRUE(object->contains(ArchiveKey::workDayExceptionsValuas));
    // Rebuilt, it is the same calendar.
    CalendarSerializingFactory live = *CalendarSerializingFactory::initWithCalendar(calendar, &document);
    // This round trip starts from the live calendar, not from the filled-up data, so its rebuilt
    // archive data can be compared directly with the original's.
    CalendarSerializingFactory rebuilt = throughBytes(live);
    rebuilt.setDocument(&document);
    EXPECT_EQ(rebuilt.deserializedCalendar()->archiveData(), calendar->archiveData());
    // No calendar gives no factory, so callers must test the result before dereferencing it.
    EXPECT_FALSE(CalendarSerializingFactory::initWithCalendar(nullptr, &document));
}

TEST_F(ArchiveObjectsTest, PairedListsOfDifferentLengthsPairUpToTheShorter)
{
    // Keys and values are paired by index and the surplus is dropped, whichever side is longer.
    // Keys 2, 3, 4 with two values leave 2 and 3, while one date with three values leaves one of
    // each.
    CalendarArchiveData data;
    data.workingPlanCalendarKeys = {2, 3, 4};
    data.workingPlanCalendarValues = {{}, {}};
    data.workDayExceptionsKeys = {DateComponents::date(2024, 1, 1)};
    data.workDayExceptionsValuas = {{}, {}, {}};
    const CalendarArchiveData read = throughBytes(CalendarSerializingFactory(data)).data();
    EXPECT_EQ(read.workingPlanCalendarKeys, (std::vector<qint64>{2, 3}));
    EXPECT_EQ(read.workingPlanCalendarValues.size(), 2u);
    EXPECT_EQ(read.workDayExceptionsKeys.size(), 1u);
    EXPECT_EQ(read.workDayExceptionsValuas.size(), 1u);

    // The same rule for an item's resources: three keys and two amounts leave 1 with 50 and 2 with
    // 100.
    TaskArchiveData item;
    item.type = 2;
    item.resourcesKeys = {1, 2, 3};
    item.resourcesValues = {50, 100};
    const TaskArchiveData readItem = throughBytes(TaskSerializingFactory(item)).data();
    EXPECT_EQ(readItem.resourcesKeys, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(readItem.resourcesValues, (std::vector<double>{50, 100}));

    // Settings follow it too: three format keys with one value leave key 0 with true, and one
    // conversion key with two values leaves only 3600.
    ProjectSettingsArchiveData settings = document.projectSettings()->archiveData();
    settings.durationFormatKeys = {0, 1, 2};
    settings.durationFormatValues = {true};
    settings.effortUnitConversionsKeys = {2};
    settings.effortUnitConversionsValues = {3600, 28800};
    const ProjectSettingsArchiveData readSettings = throughBytes(ProjectSettingsSerializingFactory(settings)).data();
    EXPECT_EQ(readSettings.durationFormatKeys, (std::vector<quint64>{0}));
    EXPECT_EQ(readSettings.durationFormatValues, (std::vector<bool>{true}));
    EXPECT_EQ(readSettings.effortUnitConversionsValues, (std::vector<double>{3600}));
}

TEST_F(ArchiveObjectsTest, LoadPeriodsComeBackInOrder)
{
    // The first period lists its numbers as 4, 1, 9, so sorting them would be noticed. The second
    // has an empty list and no optional value, and both must come back that way instead of as
    // defaults.
    LPTimePeriodCollectionArchiveData data;
    data.maxUnitVal = 150;
    data.periods.push_back({mon(8), mon(12), {4, 1, 9}, 150.0});
    data.periods.push_back({tue(8), tue(17), {}, std::nullopt});
    const LPTimePeriodCollectionSerializingFactory read = throughBytes(LPTimePeriodCollectionSerializingFactory(data));
    EXPECT_EQ(read.data(), data);
    EXPECT_EQ(throughBytes(LPTimePeriodSerializingFactory(data.periods[0])).data(), data.periods[0]);
    // The reference collection is built straight from the data, so only the trip through bytes
    // separates the two sides.
    EXPECT_EQ(read.deserializedPeriodsCollection().archiveData(), LPTimePeriodCollection::initWithFactoryObject(data).archiveData());
}

TEST_F(ArchiveObjectsTest, SettingsComeBackThroughBytes)
{
    changeSettings();
    ProjectSettings* settings = document.projectSettings();
    const ProjectSettingsSerializingFactory built = ProjectSettingsSerializingFactory::initWithSettings(*settings, &document);
    // The calendar must be present, or the calendar comparison below would only match two empty
    // values.
    ASSERT_TRUE(built.data().calendar);
    ProjectSettingsSerializingFactory read = throughBytes(built);
    EXPECT_EQ(read.data().printSettings, settings->printSettings());
    EXPECT_EQ(read.data().criticalPaths, settings->criticalPath().archiveData());
    EXPECT_EQ(read.data().calendar, built.data().calendar);
    read.setDocument(&document);
    const std::unique_ptr<ProjectSettings> rebuilt = read.deserializedSettings();
    // The rebuilt settings are compared field by field. The vertical scale is checked against
    // fixed numbers: the archive data holds 20 while the rebuilt object reports 30, so the two
    // must not be taken for the same quantity.
    ProjectSettingsArchiveData expected = settings->archiveData();
    ProjectSettingsArchiveData actual = rebuilt->archiveData();
    EXPECT_EQ(actual.horizontalScale, expected.horizontalScale);
    EXPECT_EQ(actual.verticalScale, 20.0);
    EXPECT_EQ(rebuilt->verticalScale(), 30.0f);
    EXPECT_EQ(actual.currency, QStringLiteral("EUR"));
    EXPECT_EQ(actual.positionX, expected.positionX);
    EXPECT_EQ(actual.positionY, expected.positionY);
    EXPECT_EQ(actual.timeMode, expected.timeMode);
    EXPECT_EQ(actual.effortUnitConversionsValues, expected.effortUnitConversionsValues);
    EXPECT_EQ(actual.durationFormatValues, expected.durationFormatValues);
    EXPECT_EQ(actual.effortFormatValues, expected.effortFormatValues);
    EXPECT_EQ(actual.leftLabelInfo, expected.leftLabelInfo);
    EXPECT_EQ(actual.rightLabelInfo, expected.rightLabelInfo);
    EXPECT_EQ(actual.showGroupBackground, expected.showGroupBackground);
    EXPECT_EQ(actual.criticalPaths, expected.criticalPaths);
    EXPECT_EQ(actual.printSettings, expected.printSettings);
    // Each part on its own.
    EXPECT_EQ(throughBytes(CriticalPathsSerializingFactory(*expected.criticalPaths)).data(), *expected.criticalPaths);
    EXPECT_EQ(throughBytes(PrintSettingsSerializingFactory(*expected.printSettings)).deserializedPrintSettings(),
              *expected.printSettings);
    // The header is also tested alone, because the layout of its items is checked below on the
    // encoded object.
    const PrintSettingsHeaderSerializingFactory header(expected.printSettings->header);
    EXPECT_EQ(throughBytes(header).deserializedPrintSettingsHeader(), expected.printSettings->header);
    // A header item is {"type": "tags", "contents": identifier}.
    const auto object = written(header);
    const KeyedCompound* item = object->value(ArchiveKey::lefts).toArray()->items[0].toDictionary();
    ASSERT_NE(item, nullptr);
    // A dictionary keeps its keys and items in two parallel arrays, so keys[0] belongs to
    // items[0]. The indexes also fix the order, with type before contents.
    EXPECT_EQ(item->keys[0].toString(), QStringLiteral("type"));
    EXPECT_EQ(item->items[0].toString(), QStringLiteral("tags"));
    EXPECT_EQ(item->keys[1].toString(), QStringLiteral("contents"));
    EXPECT_EQ(item->items[1].toString(), QStringLiteral("RVProjectTitleHeaderIdentifier"));
}

TEST_F(ArchiveObjectsTest, SettingsWithoutACalendarWriteNoCalendarKey)
{
    // A missing calendar leaves its key out altogether, unlike the keys an item's kind lacks,
    // which are written holding nothing. The count of 21 shows that no other key takes its place.
    document.projectSettings()->setCalendar(nullptr);
    const auto object =
        written(ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document));
    EXPECT_FALSE(object->contains(ArchiveKey::calendar));
    EXPECT_EQ(object->fields.size(), 21u);
}

// Missing or unusable horizontal scales read as a new document's scale:
// 0 would divide the time axis by zero.
TEST_F(ArchiveObjectsTest, AMissingOrNonPositiveHorizontalScaleReadsAsTheDefault)
{
    // An empty optional means the key is left out, while an empty KeyedValue means it is present
    // but holds nothing. The NaN case needs care: every ordered comparison with NaN is false, so a
    // test such as scale <= 0 would let it through. Text is not parsed, so "12" also gives the
    // default.
    const struct {
        const char* name;
        std::optional<KeyedValue> scale;
        float expected;
    } cases[] = {
        {"missing", std::nullopt, ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"nothing", KeyedValue(), ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"zero", KeyedValue::singleReal(0.0f), ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"negative", KeyedValue::real(-4.0), ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"not a number", KeyedValue::real(std::nan("")), ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"text", KeyedValue::string(QStringLiteral("12")), ProjectSettingsSerializingFactory::DefaultHorizontalScale},
        {"kept", KeyedValue::singleReal(12.5f), 12.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The compound is built by hand, since a factory would not write most of these values.
        // Apart from the class name it holds the scale at most.
        auto object = std::make_shared<KeyedCompound>();
        object->className = ArchiveClass::Settings;
        if (c.scale)
            object->add(ArchiveKey::horizontalScale, *c.scale);
        ArchiveIssues issues;
        ProjectSettingsSerializingFactory read = ProjectSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*object, issues));
        read.setDocument(&document);
        // The check is made on the live settings, after decoding and rebuilding, so it does not
        // matter which of the two steps replaces a bad value.
        EXPECT_EQ(read.deserializedSettings()->horisontalScale(), c.expected);
    }
}

TEST_F(ArchiveObjectsTest, MissingSettingsKeysTakeTheirDefaults)
{
    // Only the class name is set, so every setting has to come from a default.
    auto object = std::make_shared<KeyedCompound>();
    object->className = ArchiveClass::Settings;
    ArchiveIssues issues;
    ProjectSettingsSerializingFactory read = ProjectSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*object, issues));
    read.setDocument(&document);
    const std::unique_ptr<ProjectSettings> settings = read.deserializedSettings();
    // The two formats differ when missing: the effort format falls back to its default set, while
    // the duration format stays empty.
    EXPECT_EQ(settings->effortFormat(), ProjectSettings::defaultEffortFormat());
    EXPECT_TRUE(settings->durationFormat().isEmpty());
    EXPECT_FALSE(settings->criticalPath().enabled());
    EXPECT_EQ(settings->criticalPath().slackLimit(), 0.0);
    EXPECT_EQ(settings->printSettings(), PrintSettings::initWithDefault());
    EXPECT_EQ(settings->calendar(), nullptr);
    // Missing keys are not reported as issues, so a sparse settings object counts as a normal one.
    EXPECT_TRUE(issues.isEmpty());

    // A print-settings object without header and footer has empty ones.
    auto print = std::make_shared<KeyedCompound>();
    print->className = ArchiveClass::PrintSettings;
    const PrintSettings empty = PrintSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*print, issues))
                                    .deserializedPrintSettings();
    EXPECT_EQ(empty.header, PrintSettingsHeader());
    EXPECT_EQ(empty.footer, PrintSettingsHeader());
}

} // namespace
