/*
 * Checks what an item shows and how edits to it are announced: fixed cost, completion, status
 * word, colours, title, outline number and place among the groups. Most tests run a table in which
 * each row gets a fresh item, is brought to a starting state, and is then edited while a
 * PostCounter and sometimes an observer listen. Where the kinds behave differently, the expected
 * value comes from TypeParam and not from the test. Observers write into local variables by
 * reference, so they are removed before those variables go.
 */
#include "ItemKinds.h"

#include <functional>

namespace {

// Runs over AllKinds, so a test belongs here when it uses just what each of those kinds offers,
// such as colours and the title.
template <typename K>
class ItemDisplayTest : public ItemKindTest<K> {};
TYPED_TEST_SUITE(ItemDisplayTest, AllKinds, KindName);

// A second suite over LeafKinds alone, for costs, completion, outline numbers and moves. It is a
// type of its own because a typed suite is tied to one list of kinds.
template <typename K>
class LeafItemDisplayTest : public ItemKindTest<K> {};
TYPED_TEST_SUITE(LeafItemDisplayTest, LeafKinds, KindName);

TYPED_TEST(LeafItemDisplayTest, FixedCostEditsAndNudges)
{
    using Item = typename TestFixture::Item;
    // How many undo steps a nudge takes when it is cut to the top depends on the kind, so the
    // three capped rows ask TypeParam.
    const int capped = TypeParam::undoStepsOfACappedCostNudge;
    // A step of zero or less means the default of 10: 5 up by -2 gives 15, and 999999995 up by -5
    // would be 1000000005 and is cut to 999999999.99. Going down ends at 0, as in 25 - 30. Down by
    // 1 from 2e9 is still far above the top, so the result is the top as well.
    const struct {
        const char* name;
        double start;
        std::function<void(Item*)> edit;
        double expected;
        int undoSteps;
    } cases[] = {
        // A negative cost on 0 stores nothing new but still counts as an edit.
        {"-5 on 0", 0, [](Item* i) { i->taskCost(-5); }, 0, 1},
        {"-5 on 20: 0", 20, [](Item* i) { i->taskCost(-5); }, 0, 1},
        {"12.5 on 0", 0, [](Item* i) { i->taskCost(12.5); }, 12.5, 1},
        {"the current cost is no edit", 12.5, [](Item* i) { i->taskCost(12.5); }, 12.5, 0},
        {"up by the default step", 0, [](Item* i) { i->addTaskCost(0); }, 10, 1},
        {"up by -2: the default step", 5, [](Item* i) { i->addTaskCost(-2); }, 15, 1},
        {"up by 2.5", 10, [](Item* i) { i->addTaskCost(2.5); }, 12.5, 1},
        {"up by 5 at 999999999: the top", 999999999, [](Item* i) { i->addTaskCost(5); }, 999999999.99, capped},
        {"up by -5 near the top: the top", 999999995, [](Item* i) { i->addTaskCost(-5); }, 999999999.99, capped},
        {"down by the default step", 25, [](Item* i) { i->minusTaskCost(0); }, 15, 1},
        {"down by all there is", 25, [](Item* i) { i->minusTaskCost(25); }, 0, 1},
        {"down by more than there is", 25, [](Item* i) { i->minusTaskCost(30); }, 0, 1},
        {"down by 7 at 5", 5, [](Item* i) { i->minusTaskCost(7); }, 0, 1},
        {"down from above the top: the top", 2e9, [](Item* i) { i->minusTaskCost(1); }, 999999999.99, capped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = this->addItem();
        // The starting cost is an edit too, so it is set before the counter exists.
        item->taskCost(c.start);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        c.edit(item);
        EXPECT_DOUBLE_EQ(item->taskCost(), c.expected);
        // No resource is assigned here, so the total cost is the fixed cost alone.
        EXPECT_DOUBLE_EQ(item->totalCost(), c.expected);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), c.undoSteps);
    }
}

TYPED_TEST(LeafItemDisplayTest, AFixedCostReachesTheParentGroup)
{
    Group* group = this->addGroup();
    auto* item = this->addItem(QStringLiteral("A"), group->uniqueID());
    auto* other = this->addItem(QStringLiteral("B"), group->uniqueID());
    int announced = 0;
    // The observer sits on the group, not on the items, to show that a child's edit is announced
    // by its parent.
    group->addSafeObserver(this, QStringLiteral("taskCost"), 0, [&announced](const KeyValueChange&) { ++announced; });
    item->taskCost(40);
    other->taskCost(2.5);
    group->removeSafeObserver(this, QStringLiteral("taskCost"));
    // The group shows the sum of its children's fixed costs, 40 + 2.5, and announces once for each
    // of the two edits.
    EXPECT_EQ(group->taskCost(), 42.5);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(item->taskCostStringValue(), this->document.projectSettings()->currency().stringLikeCostFromDouble(40));
}

TYPED_TEST(LeafItemDisplayTest, CompletionNudgesAreOneUndoStepEach)
{
    using Item = typename TestFixture::Item;
    // A step is taken as given if it is above 0 and at most 100; otherwise the default of 10
    // applies. So 20 up by 101 gives 30, and 40 down by 150 gives 30 instead of 0. The result is
    // then held between 0 and 100: 72.5 + 30 = 102.5 becomes 100, and 40 - 50 becomes 0.
    const struct {
        const char* name;
        float start;
        std::function<void(Item*)> nudge;
        float expected;
    } cases[] = {
        {"up by the default step at 0", 0, [](Item* i) { i->addCompletion(0); }, 10},
        {"up by the default step at 95", 95, [](Item* i) { i->addCompletion(0); }, 100},
        {"up by 5 at 97", 97, [](Item* i) { i->addCompletion(5); }, 100},
        {"up by 3 at 97", 97, [](Item* i) { i->addCompletion(3); }, 100},
        {"up by 30 at 50", 50, [](Item* i) { i->addCompletion(30); }, 80},
        {"up by 30 at 72.5: complete", 72.5f, [](Item* i) { i->addCompletion(30); }, 100},
        {"up by 100 at 0", 0, [](Item* i) { i->addCompletion(100); }, 100},
        {"up by 101 at 20: the default step", 20, [](Item* i) { i->addCompletion(101); }, 30},
        {"down by 10 at 10", 10, [](Item* i) { i->minusCompletion(10); }, 0},
        {"down by the default step at 35", 35, [](Item* i) { i->minusCompletion(0); }, 25},
        {"down by -1 at 5: the default step", 5, [](Item* i) { i->minusCompletion(-1); }, 0},
        {"down by -3 at 40: the default step", 40, [](Item* i) { i->minusCompletion(-3); }, 30},
        {"down by 7 at 50", 50, [](Item* i) { i->minusCompletion(7); }, 43},
        {"down by 50 at 40", 40, [](Item* i) { i->minusCompletion(50); }, 0},
        {"down by 150 at 40: the default step", 40, [](Item* i) { i->minusCompletion(150); }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = this->addItem();
        item->complited(c.start);
        PostCounter posts({Notifications::UndoManagerAddChanges});
        c.nudge(item);
        EXPECT_FLOAT_EQ(item->complited(), c.expected);
        // The effort done has to follow the completion. How it is read and what it should be
        // differ by kind, so both come from TypeParam.
        EXPECT_DOUBLE_EQ(TypeParam::effortDoneOf(*item), TypeParam::doneEffortAt(c.expected));
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
    }
}

TYPED_TEST(LeafItemDisplayTest, CompletionEdits)
{
    // Unlike a nudge, a direct edit outside 0 to 100 is dropped and not cut to the limit: 100.5
    // leaves the item at 0 and posts nothing. An accepted value counts as an edit even if it
    // equals the stored one.
    const struct {
        const char* name;
        float edit;
        float stored;
        int undoSteps;
    } cases[] = {
        {"above 100 is dropped", 101, 0, 0},
        {"just above 100 is dropped", 100.5f, 0, 0},
        {"below 0 is dropped", -1, 0, 0},
        {"half", 50, 50, 1},
        {"a fraction", 12.5f, 12.5f, 1},
        {"complete", 100, 100, 1},
        // The stored value again is still an edit.
        {"0 on 0", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = this->addItem();
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        int announced = 0;
        item->addSafeObserver(this, QStringLiteral("complited"), 0, [&announced](const KeyValueChange&) { ++announced; });
        item->complited(c.edit);
        item->removeSafeObserver(this, QStringLiteral("complited"));
        EXPECT_FLOAT_EQ(item->complited(), c.stored);
        EXPECT_DOUBLE_EQ(TypeParam::effortDoneOf(*item), TypeParam::doneEffortAt(c.stored));
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(announced, c.undoSteps);
        // An accepted edit may refresh the side views more than once, so just a lower bound is
        // checked. A dropped edit must post nothing, which the next check makes sure of.
        EXPECT_GE(posts.count(Notifications::RefrashSideInfoViews), c.undoSteps);
        if (!c.undoSteps) {
            EXPECT_TRUE(posts.posted().isEmpty());
        }
    }
}

TYPED_TEST(ItemDisplayTest, ColoursFollowTheFill)
{
    const AppColors& palette = AppColors::shared();
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    // The palette keeps fills, borders and completion colours in three lists that belong together
    // by index, so entry i of one is checked against entry i of the others. The loop takes its
    // length from the fills.
    for (std::size_t i = 0; i < palette.defaultTaskColors().size(); ++i) {
        SCOPED_TRACE(i);
        auto* item = this->addItem();
        // Start from a colour that is not the one set below.
        item->color(Color{0.5f, 0.5f, 0.5f, 1.0f});
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
        // Reset after the first colour was set, as that edit may already have marked this item as
        // the last one edited.
        this->project->setLastTaskEditedID(-1);
        item->color(palette.defaultTaskColors()[i]);
        EXPECT_EQ(item->color(), palette.defaultTaskColors()[i]);
        EXPECT_EQ(item->borderColor(), palette.defaultTaskBorderColors()[i]);
        EXPECT_EQ(item->compliteColor(), palette.defaultTaskCompliteColors()[i]);
        // Compares the whole list, which fixes the order as well: the undo step is recorded before
        // the colour change is announced.
        EXPECT_EQ(posts.posted(), (QStringList{Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged}));
        EXPECT_EQ(this->project->lastTaskEditedID(), item->uniqueID());
    }

    // Fills outside the palette have no ready-made partners, so the border and completion colours
    // are mixed from the fill and black.
    const struct {
        const char* name;
        Color fill;
    } custom[] = {
        {"a violet", Color{0.5f, 0.25f, 1.0f, 1.0f}},
        {"a green from bytes", Color::fromBytes(10, 200, 30)},
        {"a half transparent white", Color{1, 1, 1, 0.5f}},
        {"an orange", Color{0.9f, 0.3f, 0.1f}},
    };
    for (const auto& c : custom) {
        SCOPED_TRACE(c.name);
        auto* item = this->addItem();
        item->color(c.fill);
        // The shade is checked twice, against the mix written out here and against the palette's
        // own function, so that the item and the palette cannot drift apart. The border takes 0.2
        // and the completion colour 0.15, which keeps the two distinct.
        EXPECT_EQ(item->borderColor(), c.fill.blended(black, 0.2));
        EXPECT_EQ(item->borderColor(), palette.borderColorFrom(c.fill));
        EXPECT_EQ(item->compliteColor(), c.fill.blended(black, 0.15));
        EXPECT_EQ(item->compliteColor(), palette.compliteColorFrom(c.fill));
        EXPECT_NE(item->borderColor(), c.fill);
        EXPECT_NE(item->borderColor(), item->compliteColor());

        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
        item->color(c.fill);
        // Some kinds count setting the same fill again as an edit and others ignore it, so
        // TypeParam decides which outcome is right.
        if (TypeParam::theSameFillIsAnEdit) {
            EXPECT_EQ(posts.posted(),
                      (QStringList{Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged}));
        } else {
            EXPECT_TRUE(posts.posted().isEmpty());
        }
    }
    // A darker shade outside the palette.
    const Color outside{0.9f, 0.3f, 0.1f};
    const Color border = *palette.borderColorFrom(outside);
    // The channels of this orange add up to 0.9 + 0.3 + 0.1 = 1.3, and a darker border has to stay
    // below that sum.
    EXPECT_LT(border.red + border.green + border.blue, outside.red + outside.green + outside.blue);
}

TYPED_TEST(ItemDisplayTest, BorderAndCompletionColoursTakeNoUndoStep)
{
    auto* item = this->addItem();
    this->project->setLastTaskEditedID(-1);
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
    int announced = 0;
    item->addSafeObserver(this, QStringLiteral("borderColor"), 0, [&announced](const KeyValueChange&) { ++announced; });
    item->borderColor(Color{0.1f, 0.1f, 0.1f});
    item->compliteColor(Color{0.2f, 0.2f, 0.2f});
    item->removeSafeObserver(this, QStringLiteral("borderColor"));
    EXPECT_EQ(item->borderColor(), (Color{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(item->compliteColor(), (Color{0.2f, 0.2f, 0.2f}));
    // Two colours were set, but the observer watches borderColor alone, so setting compliteColor
    // must not reach it.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(posts.posted().isEmpty());
    // Although no undo step is taken, the item still becomes the last one edited.
    EXPECT_EQ(this->project->lastTaskEditedID(), item->uniqueID());
}

TYPED_TEST(ItemDisplayTest, AbsentColoursAreDerived)
{
    using Item = typename TestFixture::Item;
    const AppColors& palette = AppColors::shared();
    const Color fill{0.2f, 0.4f, 0.6f, 1.0f};
    // `stored` is the fill in the saved data, and the other three are what the item must show.
    // Without a fill the defaults apply; a palette fill brings its partners from the same index,
    // and any other fill gets mixed shades.
    const struct {
        const char* name;
        std::optional<Color> stored;
        Color color;
        std::optional<Color> border;
        std::optional<Color> complite;
    } cases[] = {
        {"no colour", std::nullopt, palette.defaultTaskColor(), palette.defaultTaskBorderColor(),
         palette.defaultTaskCompliteColor()},
        {"a palette fill", palette.defaultTaskColors()[3], palette.defaultTaskColors()[3],
         palette.defaultTaskBorderColors()[3], palette.defaultTaskCompliteColors()[3]},
        {"a custom fill", fill, fill, fill.blended(Color{0, 0, 0, 1}, 0.2), fill.blended(Color{0, 0, 0, 1}, 0.15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the kind, the id and the fill are set here. The border and completion colours are
        // left out on purpose, so the item has to work them out while it is built from the data.
        TaskArchiveData stored;
        stored.type = TaskProtocolMTG::storedKind(TypeParam::kind);
        stored.uniqueID = 800;
        stored.color = c.stored;
        auto item = Item::initWithFactoryObject(stored, &this->document);
        EXPECT_EQ(item->color(), c.color);
        EXPECT_EQ(item->borderColor(), c.border);
        EXPECT_EQ(item->compliteColor(), c.complite);
    }
}

TYPED_TEST(ItemDisplayTest, TitleEditsAnnounceWithoutAnUndoStep)
{
    auto* item = this->addItem();
    PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
    int announced = 0;
    item->addSafeObserver(this, QStringLiteral("title"), 0, [&announced](const KeyValueChange&) { ++announced; });
    item->title(QStringLiteral("Go-live"));
    item->removeSafeObserver(this, QStringLiteral("title"));
    EXPECT_EQ(item->title(), QStringLiteral("Go-live"));
    EXPECT_EQ(announced, 1);
    // The side views are refreshed exactly once, and the equality also rules out an undo step,
    // which is watched too.
    EXPECT_EQ(posts.posted(), QStringList{Notifications::RefrashSideInfoViews});
}

TYPED_TEST(LeafItemDisplayTest, TheTypeEditRecordsAnUndoStepEvenWhenEqual)
{
    auto* item = this->addItem();
    // Duration and effort are taken before the edits, to show that changing the type alone leaves
    // them as they were.
    const double duration = item->duration();
    const double effort = item->effort();
    PostCounter posts({Notifications::UndoManagerAddChanges});
    // Set twice to the same value: the second call changes nothing and still has to count, which
    // makes two undo steps.
    item->fixedTaskType(1);
    item->fixedTaskType(1);
    EXPECT_EQ(item->fixedTaskType(), 1u);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 2);
    // Nothing is recomputed by the type edit itself.
    EXPECT_EQ(item->duration(), duration);
    EXPECT_EQ(item->effort(), effort);
}

TYPED_TEST(LeafItemDisplayTest, OutlineNumbers)
{
    // `under` is the number of the parent and `index` the place below it, joined by a dot: "1.2"
    // and 3 give "1.2.3". An empty parent number gives the index alone, with no dot in front.
    const struct {
        const char* under;
        quint64 index;
        const char* number;
    } cases[] = {
        {"", 1, "1"},      {"", 3, "3"},           {"", 4, "4"},
        {"2", 10, "2.10"}, {"1.2", 3, "1.2.3"},    {"2.1", 4, "2.1.4"},
        {"10.20", 100, "10.20.100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto* item = this->addItem();
        QStringList announced;
        // The new value has to be asked for through the option, because the observer reads it from
        // the change.
        item->addSafeObserver(this, QStringLiteral("WBSString"), KeyValueObservingOptionNew,
                              [&announced](const KeyValueChange& change) { announced.append(change.newValue.toString()); });
        PostCounter posts({Notifications::RefrashSideInfoViews});
        item->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        EXPECT_EQ(item->WBSString().toStdString(), c.number);
        EXPECT_EQ(announced, QStringList{QString::fromUtf8(c.number)});
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);

        // The same number again posts nothing.
        item->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        // The counts still stand at one from the first call, so an equal number must not be
        // announced or refresh anything again.
        EXPECT_EQ(announced.size(), 1);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        item->removeSafeObserver(this, QStringLiteral("WBSString"));
    }
}

TYPED_TEST(LeafItemDisplayTest, MovingUnderAnItemThatIsNoGroupPutsItAtTheTopLevel)
{
    // The group is where each moved item starts out; the milestone and the task are targets that
    // exist but cannot hold children.
    Group* group = this->addGroup();
    MileStone* milestone = this->addMileStone();
    Task* task = this->addTask(QStringLiteral("Other"));
    const struct {
        const char* name;
        qint64 target;
    } cases[] = {
        {"a milestone", milestone->uniqueID()},
        {"a task", task->uniqueID()},
        {"a missing item", 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = this->addItem(QStringLiteral("Moved"), group->uniqueID());
        ASSERT_EQ(item->father(), group->uniqueID());
        item->father(c.target);
        // A target that is no group does not leave the item where it was: it is taken out of its
        // old group and put at the top level, which is written as -1 and has the project as its
        // father object.
        EXPECT_EQ(item->father(), -1);
        EXPECT_FALSE(group->allChildrens().count(item->uniqueID()));
        EXPECT_TRUE(item->fatherObject()->isProject());
        EXPECT_TRUE(item->fathers().empty());
    }
}

TYPED_TEST(LeafItemDisplayTest, MovingBetweenGroups)
{
    // Inner lies in Outer and Other stands apart, so one move from Other to Inner changes the
    // parent and adds a further group above it.
    Group* outer = this->addGroup(QStringLiteral("Outer"));
    Group* inner = this->addGroup(QStringLiteral("Inner"), outer->uniqueID());
    Group* other = this->addGroup(QStringLiteral("Other"));
    auto* item = this->addItem(QStringLiteral("Moved"), other->uniqueID());
    Materials* cement = this->addMaterial();
    // The cost per use is 7 and a newly assigned material counts one unit, so the item carries a
    // resource cost of 7 that can be followed from group to group.
    cement->setCostToUse(7);
    item->addResourceWithID(cement->uniqueID());
    ASSERT_EQ(other->resourcesCost(), 7);

    PostCounter posts({Notifications::RefrashLockAllDrawNotifications, Notifications::ChangeTask});
    // Collects the value sent with each lock notice, since the order of locking and unlocking
    // matters and not just their number.
    std::vector<bool> locks;
    auto token = NotificationCenter::defaultCenter().addObserver(
        Notifications::RefrashLockAllDrawNotifications, this,
        [&locks](const Notification& n) { locks.push_back(n.object().toBool()); });
    item->father(inner->uniqueID());
    EXPECT_EQ(item->father(), inner->uniqueID());
    EXPECT_TRUE(inner->allChildrens().count(item->uniqueID()));
    EXPECT_FALSE(other->allChildrens().count(item->uniqueID()));
    EXPECT_EQ(item->fathers(), (std::set<qint64>{inner->uniqueID(), outer->uniqueID()}));
    // A set passed in is added to, so the 77 given here stays in the answer beside the two groups.
    EXPECT_EQ(item->fathers({77}), (std::set<qint64>{77, inner->uniqueID(), outer->uniqueID()}));
    // Sorted from the nearest group outward, Inner before Outer; the plain set above says nothing
    // about levels.
    EXPECT_EQ(item->lavelSortedFathers(), (std::vector<qint64>{inner->uniqueID(), outer->uniqueID()}));
    EXPECT_EQ(item->fathersObjects(), (std::vector<Group*>{inner, outer}));
    EXPECT_FALSE(item->fatherObject()->isProject());
    // The cost arrives in Inner and also in Outer above it, and has to leave Other, or the same 7
    // would be counted in two places.
    EXPECT_EQ(inner->resourcesCost(), 7);
    EXPECT_EQ(outer->resourcesCost(), 7);
    EXPECT_EQ(other->resourcesCost(), 0);
    // Drawing is locked once before the move and released once after it. ChangeTask has to be the
    // last of the watched posts, so it goes out when the lock has been released.
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(posts.posted().back(), Notifications::ChangeTask);

    // The same parent again changes nothing.
    posts.clear();
    item->father(inner->uniqueID());
    EXPECT_TRUE(posts.posted().isEmpty());

    // Back to the top level: the cost must disappear from both levels, not just from the direct
    // parent.
    item->father(-1);
    EXPECT_FALSE(inner->allChildrens().count(item->uniqueID()));
    EXPECT_TRUE(item->fatherObject()->isProject());
    EXPECT_EQ(inner->resourcesCost(), 0);
    EXPECT_EQ(outer->resourcesCost(), 0);
}

TYPED_TEST(LeafItemDisplayTest, StatusWords)
{
    // The completion texts differ by kind: see TaskDisplayTest and MileStoneDisplayTest.
    const struct {
        float completion;
        const char* word;
    } cases[] = {
        {0, "Not started"},   {0.4f, "In progress"},  {1, "In progress"},      {37.6f, "In progress"},
        {50, "In progress"},  {99.6f, "In progress"}, {99.99f, "In progress"}, {100, "Completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        auto* item = this->addItem();
        item->complited(c.completion);
        EXPECT_EQ(item->status().toStdString(), c.word);
    }
}

} // namespace
