/*
 * Checks how the item kinds create, store, copy, convert and delete their records, with each test
 * body compiled once per kind in its suite. The kind struct arrives as TypeParam and supplies the
 * class, the kind value and the conversion to call, so a body names no concrete kind where the
 * expected result differs. The tests work on the project and document of the fixture, whose id
 * counter moves on as items are made; expected ids and counts are therefore read just before the
 * step they judge. An item made by a factory function is held by the test alone until it is added
 * to the project, and several tests depend on that difference.
 */
#include "ItemKinds.h"

#include "ConflictProtocol.h"

#include <functional>
#include <string_view>

namespace {

// Adds nothing to its base and exists to give these tests a suite name of their own. The base
// depends on K, so the test bodies reach inherited members through this->, without which the names
// would not be looked up in it.
template <typename K>
class ItemRecordTest : public ItemKindTest<K> {};
TYPED_TEST_SUITE(ItemRecordTest, AllKinds, KindName);

// Runs for tasks and milestones only. The tests here use assignments and completion, and GroupKind
// has no doneEffortAt, so adding it to the list would not compile.
template <typename K>
class LeafItemRecordTest : public ItemKindTest<K> {};
TYPED_TEST_SUITE(LeafItemRecordTest, LeafKinds, KindName);

// A position outside the outline is turned into the row after the last one, while a position
// within it is kept. The id is taken when the item is made, not when it is added.
TYPED_TEST(ItemRecordTest, ANewItemTakesTheNextIdAndARowWithinTheOutline)
{
    using Item = typename TestFixture::Item;
    // Seven tasks fill rows 0 to 6, which makes 7 the first free row.
    for (int i = 0; i < 7; ++i)
        this->addTask();
    // With seven rows taken, 12, -1 and -5 all become 7, 3 stays 3, and 7 is itself the highest
    // position accepted unchanged.
    const struct {
        const char* name;
        qint64 position;
        qint64 row;
    } cases[] = {
        {"past the end", 12, 7},
        {"negative", -1, 7},
        {"far below zero", -5, 7},
        {"inside", 3, 3},
        {"right after the last", 7, 7},
    };
    // The items made here are never added to the project, so the outline keeps its seven rows from
    // case to case although the id counter rises by one each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be read before the item is made: the new item takes this value and leaves the
        // counter one higher.
        const qint64 id = this->project->taskCurID();
        auto item = Item::initWithDefaultsAndTitle(QStringLiteral("I"), c.position, -1, &this->document);
        EXPECT_EQ(item->curentPosition(), c.row);
        EXPECT_EQ(item->uniqueID(), id);
        EXPECT_EQ(item->kind(), TypeParam::kind);
        EXPECT_EQ(this->project->taskCurID(), id + 1);
    }

    // A blank item takes no id and no row.
    const qint64 counter = this->project->taskCurID();
    // Built without defaults, so both fields keep -1, the mark for not set, and the counter must
    // not move.
    auto blank = Item::initWithDocument(&this->document);
    EXPECT_EQ(blank->uniqueID(), -1);
    EXPECT_EQ(blank->curentPosition(), -1);
    EXPECT_EQ(this->project->taskCurID(), counter);
}

// Fills a record by hand, reads an item from it, and then sends that item through a second write
// and read. Comparing the end of the chain with the first record shows a loss in either direction.
TYPED_TEST(ItemRecordTest, TheSharedArchiveDataComesBackAsStored)
{
    using Item = typename TestFixture::Item;
    // These fractions are exact in binary floating point, so the equality checks below do not
    // depend on how a decimal was rounded.
    const Color ochre{0.5f, 0.25f, 0.125f};
    TaskArchiveData stored;
    stored.type = TaskProtocolMTG::storedKind(TypeParam::kind);
    // Ids and rows beyond 32 bits.
    stored.uniqueID = Q_INT64_C(5000000000);
    // Lies above 2147483647, the signed 32-bit limit, and would turn negative if squeezed into an
    // int; the id above is too large even for an unsigned 32-bit number.
    stored.curentPosition = Q_INT64_C(4000000000);
    stored.father = 3;
    stored.title = QStringLiteral("Handover");
    stored.notes = QStringLiteral("Signed by both");
    stored.priority = 700;
    stored.fixedTaskType = 1;
    stored.constraintType = 2;
    stored.constraintDate = this->at(2024, 3, 7, 8);
    stored.direction = 1;
    stored.isStartDateConstant = true;
    stored.WBSString = QStringLiteral("1.2");
    stored.conflictes = {4, 9};
    stored.relations = {11, 12};
    stored.color = ochre;

    // The id comes from the record here, not from the project's counter.
    auto item = Item::initWithFactoryObject(stored, &this->document);
    EXPECT_EQ(item->uniqueID(), Q_INT64_C(5000000000));
    EXPECT_EQ(item->curentPosition(), Q_INT64_C(4000000000));
    EXPECT_EQ(item->father(), 3);
    EXPECT_EQ(item->title(), QStringLiteral("Handover"));
    EXPECT_EQ(item->notes(), QStringLiteral("Signed by both"));
    EXPECT_EQ(item->priority(), 700);
    EXPECT_EQ(item->fixedTaskType(), 1u);
    EXPECT_EQ(item->constraintType(), 2);
    EXPECT_EQ(item->constraintDate(), this->at(2024, 3, 7, 8));
    // The record holds the direction as a plain number, and 1 must be read as Backward.
    EXPECT_EQ(item->direction(), Direction::Backward);
    EXPECT_TRUE(item->isStartDateConstant());
    EXPECT_EQ(item->WBSString(), QStringLiteral("1.2"));
    EXPECT_EQ(item->conflictes(), (std::vector<qint64>{4, 9}));
    EXPECT_EQ(item->relations(), (std::set<qint64>{11, 12}));
    EXPECT_EQ(item->color(), ochre);
    // Colours not stored fall back to those derived from the fill.
    EXPECT_EQ(item->borderColor(), AppColors::shared().borderColorFrom(ochre));
    EXPECT_EQ(item->compliteColor(), AppColors::shared().compliteColorFrom(ochre));

    // What it stores reads back the same.
    const TaskArchiveData again = item->archiveData();
    EXPECT_EQ(again.type, TaskProtocolMTG::storedKind(TypeParam::kind));
    auto copy = Item::initWithFactoryObject(again, &this->document);
    // Two writes and two reads lie between stored and this record, so a field that is written but
    // not read, or the reverse, shows up as a difference below.
    const TaskArchiveData twice = copy->archiveData();
    EXPECT_EQ(twice.uniqueID, stored.uniqueID);
    EXPECT_EQ(twice.curentPosition, stored.curentPosition);
    EXPECT_EQ(twice.father, stored.father);
    EXPECT_EQ(twice.title, stored.title);
    EXPECT_EQ(twice.notes, stored.notes);
    EXPECT_EQ(twice.priority, stored.priority);
    EXPECT_EQ(twice.fixedTaskType, stored.fixedTaskType);
    EXPECT_EQ(twice.constraintType, stored.constraintType);
    EXPECT_EQ(twice.constraintDate, stored.constraintDate);
    EXPECT_EQ(twice.direction, stored.direction);
    EXPECT_EQ(twice.isStartDateConstant, stored.isStartDateConstant);
    EXPECT_EQ(twice.WBSString, stored.WBSString);
    EXPECT_EQ(twice.conflictes, stored.conflictes);
    EXPECT_EQ(twice.relations, stored.relations);
    EXPECT_EQ(twice.color, stored.color);
    // Holds whether the archive carries the border colour or leaves it to be derived again from
    // the fill.
    EXPECT_EQ(copy->borderColor(), item->borderColor());
}

// Reads values by their key name instead of through the accessors. An unknown key gives an invalid
// QVariant, not an error.
TYPED_TEST(ItemRecordTest, SharedKeysReadTheStoredValues)
{
    auto* item = this->addItem(QStringLiteral("Keyed"));
    // With an empty parent string the number stands alone, hence 4 and not .4 in the table below.
    item->formWBSStringFromString(QString(), 4);
    // The expected start date is taken from the item itself, with an unset date turned into an
    // invalid QVariant, so the case holds for a kind with or without a date.
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"title", QStringLiteral("Keyed")},
        {"father", QVariant::fromValue<qint64>(-1)},
        {"WBSString", QStringLiteral("4")},
        {"startDate", item->startDate() ? QVariant(*item->startDate()) : QVariant()},
        {"no such key", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(item->valueForKey(QString::fromUtf8(c.key)), c.value);
    }
}

// Covers the parts of the record that leaf kinds have beyond the shared ones: the completion with
// its fraction, and the assignments stored as two parallel lists.
TYPED_TEST(LeafItemRecordTest, ArchivedAssignmentsAndCompletionComeBackAsStored)
{
    using Item = typename TestFixture::Item;
    Staff* anna = this->addPerson();
    Materials* cement = this->addMaterial();
    TaskArchiveData stored;
    stored.type = TaskProtocolMTG::storedKind(TypeParam::kind);
    stored.uniqueID = 40;
    stored.startDate = this->mon(8);
    stored.endDate = this->mon(17);
    stored.duration = stored.effort = 28800;
    // For a task this is 37.6 / 100 * 28800, about 10828.8, and for a milestone 0, so the stored
    // work agrees with the completion for either kind.
    stored.effortDone = TypeParam::doneEffortAt(37.6f);
    stored.comlited = 37.6;
    // The last amount has no key.
    stored.resourcesKeys = {cement->uniqueID(), anna->uniqueID()};
    // Amounts pair with keys by index: 3 goes to the cement and 40 to Anna. The 10 has no partner
    // and must be dropped without disturbing the other two.
    stored.resourcesValues = {3, 40, 10};

    auto item = Item::initWithFactoryObject(stored, &this->document);
    // The fraction of the completion stays.
    EXPECT_FLOAT_EQ(item->complited(), 37.6f);
    EXPECT_EQ(item->assignments(), (std::map<qint64, double>{{anna->uniqueID(), 40}, {cement->uniqueID(), 3}}));
    // The stored keys name the cement first, yet Anna leads in the order read back, so this order
    // is not simply that of the record.
    EXPECT_EQ(item->orderResources(), (std::vector<qint64>{anna->uniqueID(), cement->uniqueID()}));
    // Only Anna appears in the effort line; the cement is assigned too but leaves no entry.
    EXPECT_EQ(item->effortLineID(), QStringLiteral("|%1.40.0|").arg(anna->uniqueID()));

    const TaskArchiveData again = item->archiveData();
    EXPECT_FLOAT_EQ(static_cast<float>(again.comlited), 37.6f);
    auto copy = Item::initWithFactoryObject(again, &this->document);
    // Compared with the first archive the item wrote, not with the hand-made record, whose surplus
    // amount is gone by now.
    EXPECT_EQ(copy->archiveData().resourcesKeys, again.resourcesKeys);
    EXPECT_EQ(copy->archiveData().resourcesValues, again.resourcesValues);
    EXPECT_EQ(copy->assignments(), item->assignments());
    // Exact equality is asked for here, whereas the first reading above is allowed float rounding.
    EXPECT_EQ(copy->complited(), item->complited());
    EXPECT_EQ(copy->startDate(), item->startDate());
}

// A copy is a fresh item with the source's content: amounts, completion, cost, dates and colours
// come along, while links, conflicts, outline number and parent stay behind.
TYPED_TEST(LeafItemRecordTest, ADuplicateHasANewIdAndTheSameAmountsButNoLinksOrParent)
{
    const Color teal{0.2f, 0.4f, 0.6f};
    Group* group = this->addGroup();
    auto* source = this->addItem(QStringLiteral("Source"), group->uniqueID());
    Task* other = this->addTask();
    // One link leaves the source and the next one enters it, so the empty set expected of the
    // duplicate covers both directions.
    this->link(source, other);
    this->link(other, source, Relation::SS);
    source->formWBSStringFromString(QStringLiteral("1"), 1);
    Staff* anna = this->addPerson();
    anna->setCostToUse(50);
    Staff* ben = this->addPerson(QStringLiteral("Ben"));
    Materials* cement = this->addMaterial();
    cement->setCostToUse(2);
    for (Staff* person : {anna, ben})
        source->addResourceWithID(person->uniqueID());
    source->addResourceWithID(cement->uniqueID());
    // Anna and the cement get amounts of their own, while Ben stays at the amount that adding him
    // gave. The count of posted changes below rests on this difference.
    source->setAssigment(40, anna->uniqueID());
    source->setAssigment(3, cement->uniqueID());
    source->complited(30);
    source->taskCost(12);
    source->color(teal);
    source->conflictes() = {31};

    // Counting has to start after the source is set up, or the edits above would be counted along
    // with those made by the copy.
    PostCounter posts({Notifications::UndoManagerAddChanges});
    const qint64 id = this->project->taskCurID();
    auto duplicate = source->copy();
    // Ben keeps the default amount: only Anna's and the cement's amounts are edits.
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 2);
    EXPECT_EQ(duplicate->uniqueID(), id);
    // Rows start at 0, so the count of items is the row just after the last one.
    EXPECT_EQ(duplicate->curentPosition(), this->project->taskCount());
    EXPECT_EQ(duplicate->father(), -1);
    EXPECT_TRUE(duplicate->relations().empty());
    EXPECT_TRUE(duplicate->conflictes().empty());
    EXPECT_TRUE(duplicate->WBSString().isEmpty());
    EXPECT_EQ(duplicate->assignments(), source->assignments());
    EXPECT_EQ(duplicate->effortLineID(), source->effortLineID());
    EXPECT_EQ(duplicate->startDate(), source->startDate());
    EXPECT_EQ(duplicate->title(), QStringLiteral("Source"));
    EXPECT_FLOAT_EQ(duplicate->complited(), 30);
    EXPECT_EQ(duplicate->taskCost(), 12);
    EXPECT_EQ(duplicate->color(), source->color());
    EXPECT_EQ(duplicate->borderColor(), source->borderColor());
    // An assignment is recorded on both sides: the duplicate lists the resource, and the resource
    // must list the duplicate's id among its tasks.
    for (Staff* person : {anna, ben})
        EXPECT_TRUE(person->tasks().count(id));
    EXPECT_TRUE(cement->tasks().count(id));
}

// Deletion has two entry points, the project's removeTask and the item's own killSelf, and both
// must leave the same state behind.
TYPED_TEST(LeafItemRecordTest, DeletingAnItemUntiesItFromEverything)
{
    // Both passes share one project and the first leaves its tasks and resources there, so the
    // checks use ids and counts taken within the pass.
    for (const bool throughTheProject : {true, false}) {
        SCOPED_TRACE(throughTheProject ? "removed by the project" : "killed by itself");
        Group* group = this->addGroup();
        auto* doomed = this->addItem(QStringLiteral("Doomed"), group->uniqueID());
        Task* a = this->addTask(QStringLiteral("A"));
        Task* b = this->addTask(QStringLiteral("B"));
        Task* c = this->addTask(QStringLiteral("C"));
        // Two links come in and one goes out, of two types, so that clean-up of one direction
        // alone would be noticed.
        const std::vector<qint64> links = {this->link(a, doomed)->uniqueID(), this->link(doomed, b)->uniqueID(),
                                           this->link(c, doomed, Relation::SS)->uniqueID()};
        Staff* anna = this->addPerson();
        Materials* cement = this->addMaterial();
        doomed->addResourceWithID(anna->uniqueID());
        doomed->addResourceWithID(cement->uniqueID());
        // Lies well ahead of the item counter, so the record does not share its id with an item
        // made so far.
        const qint64 conflictID = this->project->taskCurID() + 100;
        ConflictArchiveData record;
        record.uniqueID = conflictID;
        ASSERT_NE(this->project->storeConflict(ConflictProtocol::initWithFactoryObject(record)), nullptr);
        doomed->conflictes() = {conflictID};
        const qint64 id = doomed->uniqueID();
        // Taken once everything is in place, so that the drop of exactly one shows that neither
        // the neighbours nor the group went along.
        const int items = this->project->taskCount();

        // The doomed pointer is not used after this step; its id and link ids were saved above
        // because the project no longer holds the item.
        if (throughTheProject)
            this->project->removeTask(id);
        else
            doomed->killSelf();
        // Each link is looked for in the project and at each of the three neighbours, since a link
        // id left in a task's set would point to nothing.
        for (qint64 linkID : links) {
            EXPECT_EQ(this->project->relation(linkID), nullptr);
            for (Task* task : {a, b, c})
                EXPECT_FALSE(task->relations().count(linkID));
        }
        EXPECT_FALSE(group->allChildrens().count(id));
        // The resources forget the deleted item, so no stale id is saved.
        EXPECT_FALSE(anna->tasks().count(id));
        EXPECT_FALSE(cement->tasks().count(id));
        // The conflict records are inert and stay with the plan.
        EXPECT_NE(this->project->conflict(conflictID), nullptr);
        EXPECT_EQ(this->project->taskFromIDInt(id), nullptr);
        EXPECT_EQ(this->project->taskCount(), items - 1);
    }
}

// An item outside the project may carry the same id as a stored one. Deleting it must clear its
// own links but must not remove the stored item by that id.
TYPED_TEST(LeafItemRecordTest, DeletingAnItemThatIsNoLongerStoredRemovesNothingElse)
{
    using Item = typename TestFixture::Item;
    Task* a = this->addTask(QStringLiteral("A"));
    auto loose = Item::initWithDefaultsAndTitle(QStringLiteral("Loose"), -1, -1, &this->document);
    // A stored item under the loose one's id must survive.
    Task* other = this->addTask(QStringLiteral("Holder"));
    // From here two items answer to one id, and only the holder is known to the project.
    loose->setUniqueID(other->uniqueID());
    const qint64 linkID = this->project->relationCurID();
    // The link below is made by hand with the counter's value, so the counter is moved on to keep
    // the next link from getting the same id.
    this->project->setRelationCurID(linkID + 1);
    // The link names its ends by id, and the second id also belongs to the holder.
    this->project->addRelation(
        std::make_unique<Relation>(&this->document, linkID, a->uniqueID(), loose->uniqueID(), Relation::FS, 0));
    // The link must be listed at both ends as well as stored in the project; the checks below look
    // at all three places.
    a->relations().insert(linkID);
    loose->relations().insert(linkID);
    const int items = this->project->taskCount();

    loose->killSelf();
    EXPECT_EQ(this->project->relation(linkID), nullptr);
    EXPECT_FALSE(a->relations().count(linkID));
    EXPECT_TRUE(loose->relations().empty());
    EXPECT_EQ(this->project->taskCount(), items);
    // Compares the pointer, so a different item under the same id would not pass.
    EXPECT_EQ(this->project->taskFromIDInt(other->uniqueID()), other);
}

// Converting makes a new item that takes over the source's identity, including its id. It returns
// null when there is nothing to convert or when a group still has children.
TYPED_TEST(ItemRecordTest, ChangingTheKindKeepsTheIdLinksParentAndTitle)
{
    Group* parent = this->addGroup(QStringLiteral("Parent"));
    Task* next = this->addTask(QStringLiteral("Next"));
    // Each source is built by a call inside the loop, which also brings the three classes to one
    // base pointer type. For each kind one source is already of that kind and the other two are
    // converted.
    const struct {
        const char* name;
        std::function<TaskProtocolMTG*()> make;
    } sources[] = {
        {"a task", [this, parent] { return this->addTask(QStringLiteral("Source"), parent->uniqueID()); }},
        {"a milestone", [this, parent] { return this->addMileStone(QStringLiteral("Source"), parent->uniqueID()); }},
        {"an empty group", [this, parent] { return this->addGroup(QStringLiteral("Source"), parent->uniqueID()); }},
    };
    for (const auto& c : sources) {
        SCOPED_TRACE(c.name);
        TaskProtocolMTG* source = c.make();
        if (source->kind() == TypeParam::kind) {
            // Nothing to change.
            EXPECT_EQ(TypeParam::changedFrom(source, &this->document), nullptr);
            continue;
        }
        Relation* relation = this->link(source, next);
        source->setNotes(QStringLiteral("Notes"));
        source->setPriority(800);
        // The source is read again below, so the conversion has to leave it alive with its values
        // in place.
        auto changed = TypeParam::changedFrom(source, &this->document);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->uniqueID(), source->uniqueID());
        EXPECT_EQ(changed->kind(), TypeParam::kind);
        EXPECT_EQ(changed->curentPosition(), source->curentPosition());
        EXPECT_EQ(changed->father(), parent->uniqueID());
        EXPECT_EQ(changed->relations(), (std::set<qint64>{relation->uniqueID()}));
        EXPECT_EQ(changed->title(), QStringLiteral("Source"));
        EXPECT_EQ(changed->notes(), QStringLiteral("Notes"));
        EXPECT_EQ(changed->priority(), 800);
    }

    // A group with children keeps its kind.
    Group* full = this->addGroup(QStringLiteral("Full"));
    this->addTask(QStringLiteral("Child"), full->uniqueID());
    // Left out for groups, where null would come from the equal kind, a case the loop has already
    // covered.
    if (TypeParam::kind != TaskType::Group) {
        EXPECT_EQ(TypeParam::changedFrom(full, &this->document), nullptr);
    }
}

// These values are expected of all three kinds alike, so a default changed in one class alone
// fails here.
TYPED_TEST(ItemRecordTest, ANewItemHasTheSharedDefaults)
{
    using Item = typename TestFixture::Item;
    Group* group = this->addGroup();
    auto item = Item::initWithDefaultsAndTitle(QStringLiteral("Review"), -1, group->uniqueID(), &this->document);
    EXPECT_EQ(item->title(), QStringLiteral("Review"));
    EXPECT_TRUE(item->notes().isEmpty());
    // The parent only chooses the date; filing comes afterwards.
    EXPECT_EQ(item->father(), -1);
    EXPECT_EQ(item->priority(), 500);
    EXPECT_EQ(item->complited(), 0);
    EXPECT_EQ(item->taskCost(), 0);
    EXPECT_FALSE(item->isStartDateConstant());
    EXPECT_TRUE(item->relations().empty());
    EXPECT_TRUE(item->WBSString().isEmpty());
    // Without assigned people the line is the word None, not an empty string.
    EXPECT_EQ(item->effortLineID(), QStringLiteral("None"));
    EXPECT_EQ(item->color(), AppColors::shared().defaultTaskColor());
    EXPECT_EQ(item->borderColor(), AppColors::shared().defaultTaskBorderColor());
    EXPECT_EQ(item->compliteColor(), AppColors::shared().defaultTaskCompliteColor());
}

// Puts each of these fields through unset, set and unset again, and looks at the archive as well
// as the accessors, so a cleared value must leave no trace in what is saved.
TYPED_TEST(ItemRecordTest, SeldomSetValuesReadBackThroughEveryChange)
{
    auto* item = this->addItem(QStringLiteral("Seldom"));
    // Taken before the first write, as the measure of what an item that never held these values
    // stores.
    const TaskArchiveData untouched = item->archiveData();
    const auto expectEmpty = [&] {
        EXPECT_TRUE(item->notes().isEmpty());
        EXPECT_EQ(item->constraintType(), 0);
        EXPECT_FALSE(item->constraintDate().has_value());
        EXPECT_TRUE(item->conflictes().empty());
        EXPECT_TRUE(item->checkLoopRelations().empty());
        const TaskArchiveData now = item->archiveData();
        EXPECT_EQ(now.notes, untouched.notes);
        EXPECT_EQ(now.constraintType, untouched.constraintType);
        EXPECT_EQ(now.constraintDate, untouched.constraintDate);
        EXPECT_EQ(now.conflictes, untouched.conflictes);
    };
    // Empty values written to an item that holds none leave it as it was.
    item->setNotes(QString());
    // Qt tells a null string from an empty one although isEmpty is true for both, so both are
    // written.
    item->setNotes(QStringLiteral(""));
    item->setConstraintType(0);
    item->setConstraintDate(std::nullopt);
    item->setConflictes({});
    item->setCheckLoopRelations({});
    expectEmpty();

    // Each value on its own, then all together, then each taken back.
    const double date = this->at(2024, 5, 2, 8);
    // The checks take the item as const and so use the const accessors, while the last two cases
    // write through the reference that the non-const ones return. The zero date has its own case
    // because 0.0 is a real value: an empty optional does not equal it, so treating zero as unset
    // would fail.
    const struct {
        const char* name;
        std::function<void(TaskProtocolMTG&)> set;
        std::function<void(const TaskProtocolMTG&)> check;
    } cases[] = {
        {"notes", [](TaskProtocolMTG& i) { i.setNotes(QStringLiteral("Call first")); },
         [](const TaskProtocolMTG& i) { EXPECT_EQ(i.notes(), QStringLiteral("Call first")); }},
        {"constraint type", [](TaskProtocolMTG& i) { i.setConstraintType(4); },
         [](const TaskProtocolMTG& i) { EXPECT_EQ(i.constraintType(), 4); }},
        {"constraint date", [date](TaskProtocolMTG& i) { i.setConstraintDate(date); },
         [date](const TaskProtocolMTG& i) { EXPECT_EQ(i.constraintDate(), date); }},
        {"zero constraint date", [](TaskProtocolMTG& i) { i.setConstraintDate(0.0); },
         [](const TaskProtocolMTG& i) { EXPECT_EQ(i.constraintDate(), 0.0); }},
        {"conflict records", [](TaskProtocolMTG& i) { i.conflictes().push_back(8); },
         [](const TaskProtocolMTG& i) { EXPECT_EQ(i.conflictes(), std::vector<qint64>{8}); }},
        {"loop-test links", [](TaskProtocolMTG& i) { i.checkLoopRelations().insert(31); },
         [](const TaskProtocolMTG& i) { EXPECT_EQ(i.checkLoopRelations(), IDSet{31}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*item);
        c.check(*item);
        // Everything is cleared, not just the value under test, so one list of steps serves all
        // the cases and the next one starts from an empty item.
        item->setNotes(QString());
        item->setConstraintType(0);
        item->setConstraintDate(std::nullopt);
        item->setConflictes({});
        item->setCheckLoopRelations({});
        expectEmpty();
    }
    // Both date cases write the same field and run in table order, so 0.0 replaces the earlier
    // date.
    for (const auto& c : cases)
        c.set(*item);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is a plain char pointer; the string_view makes this a comparison of text, not
        // of addresses.
        if (std::string_view(c.name) != "constraint date") // the zero date was written after it
            c.check(*item);
    }
    const TaskArchiveData held = item->archiveData();
    EXPECT_EQ(held.notes, QStringLiteral("Call first"));
    EXPECT_EQ(held.constraintType, 4);
    EXPECT_EQ(held.constraintDate, 0.0);
    EXPECT_EQ(held.conflictes, std::vector<qint64>{8});
}

// The parent lookup answers with the project when no item fits, so callers get an object and not
// null. The link query counts incoming links only.
TYPED_TEST(ItemRecordTest, ParentLookupAndIncomingLinks)
{
    auto* item = this->addItem();
    // No item has the id 12345 here, and the call without an argument meets an item that was added
    // without a parent; both end at the project.
    EXPECT_TRUE(item->fatherObject(12345)->isProject());
    EXPECT_TRUE(item->fatherObject()->isProject());
    Task* other = this->addTask();
    this->link(item, other);
    // The one link so far starts at the item, so it does not count; the next one ends there and
    // turns the answer to true.
    EXPECT_FALSE(item->hasToMeRelations());
    this->link(other, item, Relation::FF);
    EXPECT_TRUE(item->hasToMeRelations());
}

} // namespace
