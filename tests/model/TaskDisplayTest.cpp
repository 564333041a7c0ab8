#include "ModelFixture.h"

#include <functional>
#include <string>

namespace {

class TaskDisplayTest : public ModelTest {
protected:
    static std::string text(const std::optional<QString>& value)
    {
        return value ? value->toStdString() : std::string("<absent>");
    }
};

TEST_F(TaskDisplayTest, FixedCostEdits)
{
    const struct {
        const char* name;
        double first;
        double edit;
        double stored;
        int undoSteps;
        int sideInfo;
    } cases[] = {
        // A negative cost on 0 stores nothing new but still counts as an edit.
        {"-5 on 0", 0, -5, 0, 1, 1},
        {"-5 on 20", 20, -5, 0, 1, 1},
        {"12.5 on 0", 0, 12.5, 12.5, 1, 1},
        {"the same cost", 12.5, 12.5, 12.5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        task->taskCost(c.first);
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::RefrashSideInfoViews});
        task->taskCost(c.edit);
        EXPECT_EQ(task->taskCost(), c.stored);
        EXPECT_EQ(task->totalCost(), c.stored);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), c.undoSteps);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), c.sideInfo);
    }
}

TEST_F(TaskDisplayTest, AFixedCostReachesTheParentGroup)
{
    Group* group = addGroup();
    Task* task = addTask(QStringLiteral("A"), group->uniqueID());
    Task* other = addTask(QStringLiteral("B"), group->uniqueID());
    int announced = 0;
    group->addSafeObserver(this, QStringLiteral("taskCost"), 0, [&announced](const KeyValueChange&) { ++announced; });
    task->taskCost(40);
    other->taskCost(2.5);
    EXPECT_EQ(group->taskCost(), 42.5);
    EXPECT_EQ(announced, 2);
    group->removeSafeObserver(this, QStringLiteral("taskCost"));
}

TEST_F(TaskDisplayTest, DoneAndRemainingEffort)
{
    const struct {
        const char* name;
        std::function<void(Task*)> edit;
        double done;
        double remaining;
        int announced;
    } cases[] = {
        {"done 40000", [](Task* t) { t->effortDone(40000); }, 28800, 0, 1},
        {"done 7200", [](Task* t) { t->effortDone(7200); }, 7200, 21600, 1},
        {"done -5", [](Task* t) { t->effortDone(-5); }, 0, 28800, 0},
        {"remaining 10000", [](Task* t) { t->effortRemaining(10000); }, 18800, 10000, 1},
        {"remaining 40000", [](Task* t) { t->effortRemaining(40000); }, 0, 28800, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask();
        PostCounter posts({Notifications::ChangeComplited, Notifications::UndoManagerAddChanges});
        c.edit(task);
        EXPECT_EQ(task->effortDone(), c.done);
        EXPECT_EQ(task->effortRemaining(), c.remaining);
        EXPECT_EQ(posts.count(Notifications::ChangeComplited), c.announced);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 0);
    }
}

TEST_F(TaskDisplayTest, ADoneEffortChangeRefreshesTheParentGroup)
{
    Group* group = addGroup();
    Task* task = addTask(QStringLiteral("A"), group->uniqueID());
    addTask(QStringLiteral("B"), group->uniqueID());
    task->effortDone(14400);
    EXPECT_EQ(group->effortDone(), 14400);
}

TEST_F(TaskDisplayTest, CompletionText)
{
    const struct {
        float completion;
        const char* text;
    } cases[] = {
        {0.4f, "<1%"}, {0, "0%"},     {99.5f, "100%"}, {100, "100%"}, {45.4f, "45%"},
        {45.5f, "46%"}, {1, "1%"},     {0.99f, "<1%"},  {99.4f, "99%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        Task* task = addTask();
        task->complited(c.completion);
        EXPECT_EQ(task->complitedStringValue().toStdString(), c.text);
    }

    // The text follows the done effort, not a stale stored completion.
    Task* task = addTask();
    task->complited(50);
    task->effort(57600);
    EXPECT_EQ(task->complitedStringValue().toStdString(), "25%");
}

TEST_F(TaskDisplayTest, StatusWord)
{
    const struct {
        float completion;
        const char* word;
    } cases[] = {
        {0, "Not started"},
        {0.4f, "In progress"},
        {50, "In progress"},
        {99.9f, "In progress"},
        {100, "Completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completion);
        Task* task = addTask();
        task->complited(c.completion);
        EXPECT_EQ(task->status().toStdString(), c.word);
    }
}

TEST_F(TaskDisplayTest, StatusOfATaskWithoutEffortGivesTheWordForItsStoredCompletion)
{
    const struct {
        float stored;
        const char* word;
    } cases[] = {
        {0, "Not started"},
        {50, "In progress"},
        {100, "Completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Task* task = addTask();
        // The edits raise an effort of 0; a plan read from a file may hold it.
        task->setEffortWhenNoStaffs(0);
        ASSERT_EQ(task->effort(), 0);
        task->complited(c.stored);
        ASSERT_FLOAT_EQ(task->valueForKey(QStringLiteral("complited")).toFloat(), c.stored);
        EXPECT_EQ(task->status().toStdString(), c.word);
    }
}

TEST_F(TaskDisplayTest, PersonTexts)
{
    const struct {
        const char* name;
        double unit;
        double amount;
        const char* info;
        const char* assignment;
    } cases[] = {
        {"full time of 100", 100, 100, "Anna", " 100% assigned"},
        {"half of 100", 100, 50, "Anna [50% of 100%]", " 50% assigned"},
        {"all of 150", 150, 100, "Anna [100% of 150%]", " 100% assigned"},
        {"rounded up to the unit", 100, 99.6, "Anna", " 99% assigned"},
        {"rounded half away from zero", 100, 49.5, "Anna [50% of 100%]", " 49% assigned"},
        {"unit truncated", 80.9, 80, "Anna [80% of 80%]", " 80% assigned"},
        {"large unit", 2500, 1500, "Anna [1 500% of 2500%]", " 1 500% assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Staff* anna = addPerson(QStringLiteral("Anna"), c.unit);
        Task* task = addTask();
        task->addResourceWithID(anna->uniqueID());
        task->setAssigment(c.amount, anna->uniqueID());
        ASSERT_EQ(task->assignments().at(anna->uniqueID()), c.amount);
        EXPECT_EQ(text(task->infoStringForResource(anna->uniqueID())), c.info);
        EXPECT_EQ(text(task->assigmentStringValueForResourceID(anna->uniqueID())), c.assignment);
    }
}

TEST_F(TaskDisplayTest, MaterialTexts)
{
    const struct {
        double amount;
        const char* info;
        const char* assignment;
    } cases[] = {
        {1, "Cement", "1 units assigned"},
        {1.9, "Cement", "1 units assigned"},
        {2.7, "Cement [2]", "2 units assigned"},
        {12, "Cement [12]", "12 units assigned"},
        {1500, "Cement [1 500]", "1 500 units assigned"},
        {1234567, "Cement [1 234 567]", "1 234 567 units assigned"},
        {999999999, "Cement [999 999 999]", "999 999 999 units assigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        Materials* cement = addMaterial(QStringLiteral("Cement"));
        Task* task = addTask();
        task->addResourceWithID(cement->uniqueID());
        task->setAssigment(c.amount, cement->uniqueID());
        ASSERT_EQ(task->assignments().at(cement->uniqueID()), c.amount);
        EXPECT_EQ(text(task->infoStringForResource(cement->uniqueID())), c.info);
        EXPECT_EQ(text(task->assigmentStringValueForResourceID(cement->uniqueID())), c.assignment);
    }
}

TEST_F(TaskDisplayTest, ResourceTextsOfUnassignedIdsAreAbsent)
{
    Staff* anna = addPerson();
    Materials* cement = addMaterial();
    Task* task = addTask();
    for (qint64 id : {anna->uniqueID(), cement->uniqueID(), qint64(999)}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(task->infoStringForResource(id).has_value());
        EXPECT_FALSE(task->assigmentStringValueForResourceID(id).has_value());
    }
}

TEST_F(TaskDisplayTest, OutlineNumbers)
{
    const struct {
        const char* under;
        quint64 index;
        const char* number;
    } cases[] = {
        {"", 1, "1"},
        {"", 4, "4"},
        {"2", 10, "2.10"},
        {"1.2", 3, "1.2.3"},
        {"10.20", 100, "10.20.100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Task* task = addTask();
        QStringList announced;
        task->addSafeObserver(this, QStringLiteral("WBSString"), KeyValueObservingOptionNew,
                              [&announced](const KeyValueChange& change) { announced.append(change.newValue.toString()); });
        PostCounter posts({Notifications::RefrashSideInfoViews});
        task->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        EXPECT_EQ(task->WBSString().toStdString(), c.number);
        EXPECT_EQ(announced, QStringList{QString::fromUtf8(c.number)});
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);

        // The same number again posts nothing.
        task->formWBSStringFromString(QString::fromUtf8(c.under), c.index);
        EXPECT_EQ(announced.size(), 1);
        EXPECT_EQ(posts.count(Notifications::RefrashSideInfoViews), 1);
        task->removeSafeObserver(this, QStringLiteral("WBSString"));
    }
}

TEST_F(TaskDisplayTest, MovingUnderAnItemThatIsNoGroupPutsTheTaskAtTheTopLevel)
{
    Group* group = addGroup();
    MileStone* milestone = addMileStone();
    Task* other = addTask(QStringLiteral("Other"));
    const struct {
        const char* name;
        qint64 target;
    } cases[] = {
        {"a milestone", milestone->uniqueID()},
        {"a task", other->uniqueID()},
        {"a missing item", 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task* task = addTask(QStringLiteral("Moved"), group->uniqueID());
        ASSERT_EQ(task->father(), group->uniqueID());
        task->father(c.target);
        EXPECT_EQ(task->father(), -1);
        EXPECT_FALSE(group->allChildrens().count(task->uniqueID()));
        EXPECT_TRUE(task->fatherObject()->isProject());
        EXPECT_TRUE(task->fathers().empty());
    }
}

TEST_F(TaskDisplayTest, MovingBetweenGroups)
{
    Group* outer = addGroup(QStringLiteral("Outer"));
    Group* inner = addGroup(QStringLiteral("Inner"), outer->uniqueID());
    Group* other = addGroup(QStringLiteral("Other"));
    Task* task = addTask(QStringLiteral("Moved"), other->uniqueID());
    Materials* cement = addMaterial();
    cement->setCostToUse(7);
    task->addResourceWithID(cement->uniqueID());
    ASSERT_EQ(other->resourcesCost(), 7);

    PostCounter posts({Notifications::ChangeTask});
    task->father(inner->uniqueID());
    EXPECT_EQ(task->father(), inner->uniqueID());
    EXPECT_TRUE(inner->allChildrens().count(task->uniqueID()));
    EXPECT_FALSE(other->allChildrens().count(task->uniqueID()));
    EXPECT_EQ(task->fathers(), (std::set<qint64>{inner->uniqueID(), outer->uniqueID()}));
    EXPECT_EQ(task->lavelSortedFathers(), (std::vector<qint64>{inner->uniqueID(), outer->uniqueID()}));
    EXPECT_EQ(inner->resourcesCost(), 7);
    EXPECT_EQ(outer->resourcesCost(), 7);
    EXPECT_GE(posts.count(Notifications::ChangeTask), 1);

    // The same parent again changes nothing.
    posts.clear();
    task->father(inner->uniqueID());
    EXPECT_TRUE(posts.posted().isEmpty());
}

TEST_F(TaskDisplayTest, ATaskMovedIntoALaterGroupStartsWithTheGroup)
{
    // The group is held after its predecessor by a link, so it stays there
    // when it takes the task in.
    Task* before = addTask(QStringLiteral("Before"));
    Group* group = addGroup();
    group->setDates(tue(8), tue(17));
    link(before, group);
    Task* task = addTask(QStringLiteral("Moved"));
    ASSERT_EQ(task->startDate(), mon(8));
    task->father(group->uniqueID());
    EXPECT_EQ(group->startDate(), tue(8));
    EXPECT_EQ(task->startDate(), tue(8));
    EXPECT_EQ(task->endDate(), tue(17));
}

TEST_F(TaskDisplayTest, InABackwardProjectATaskMovedIntoAnEarlierGroupEndsWithTheGroup)
{
    project->setDirection(Direction::Backward);
    project->setEndDate(at(2024, 3, 8, 18));
    Task* after = addTask(QStringLiteral("After"));
    ASSERT_EQ(after->startDate(), at(2024, 3, 8, 8));
    Group* group = addGroup();
    group->setDates(at(2024, 3, 7, 8), at(2024, 3, 7, 17));
    link(group, after);
    Task* task = addTask(QStringLiteral("Moved"));
    ASSERT_EQ(task->endDate(), at(2024, 3, 8, 17));
    task->father(group->uniqueID());
    EXPECT_EQ(group->endDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(task->endDate(), at(2024, 3, 7, 17));
    EXPECT_EQ(task->startDate(), at(2024, 3, 7, 8));
}

TEST_F(TaskDisplayTest, BorderAndCompletionColoursFollowTheFill)
{
    const AppColors& palette = AppColors::shared();
    for (std::size_t i = 0; i < palette.defaultTaskColors().size(); ++i) {
        SCOPED_TRACE(i);
        Task* task = addTask();
        // Start from a colour that is not the one set below.
        task->color(Color{0.5f, 0.5f, 0.5f, 1.0f});
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
        task->color(palette.defaultTaskColors()[i]);
        EXPECT_EQ(task->color(), palette.defaultTaskColors()[i]);
        EXPECT_EQ(task->borderColor(), palette.defaultTaskBorderColors()[i]);
        EXPECT_EQ(task->compliteColor(), palette.defaultTaskCompliteColors()[i]);
        EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 1);
        EXPECT_EQ(posts.count(Notifications::TaskColorChanged), 1);
    }

    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const Color custom[] = {Color{0.5f, 0.25f, 1.0f, 1.0f}, Color::fromBytes(10, 200, 30), Color{1, 1, 1, 0.5f}};
    for (const Color& fill : custom) {
        SCOPED_TRACE(fill.name().toStdString());
        Task* task = addTask();
        task->color(fill);
        EXPECT_EQ(task->borderColor(), fill.blended(black, 0.2));
        EXPECT_EQ(task->compliteColor(), fill.blended(black, 0.15));
        EXPECT_NE(task->borderColor(), fill);
        EXPECT_NE(task->borderColor(), task->compliteColor());

        // The same fill again is no edit.
        PostCounter posts({Notifications::UndoManagerAddChanges, Notifications::TaskColorChanged});
        task->color(fill);
        EXPECT_TRUE(posts.posted().isEmpty());
    }
}

TEST_F(TaskDisplayTest, AbsentColoursAreDerived)
{
    const AppColors& palette = AppColors::shared();
    const Color fill{0.2f, 0.4f, 0.6f, 1.0f};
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
        TaskArchiveData stored;
        stored.uniqueID = 800;
        stored.color = c.stored;
        std::unique_ptr<Task> task = Task::initWithFactoryObject(stored, &document);
        EXPECT_EQ(task->color(), c.color);
        EXPECT_EQ(task->borderColor(), c.border);
        EXPECT_EQ(task->compliteColor(), c.complite);
    }
}

TEST_F(TaskDisplayTest, TheTaskTypeEditRecordsAnUndoStepEvenWhenEqual)
{
    Task* task = addTask();
    PostCounter posts({Notifications::UndoManagerAddChanges});
    task->fixedTaskType(1);
    task->fixedTaskType(1);
    EXPECT_EQ(task->fixedTaskType(), 1u);
    EXPECT_EQ(posts.count(Notifications::UndoManagerAddChanges), 2);
    // Nothing is recomputed by the type edit itself.
    EXPECT_EQ(task->duration(), 28800);
    EXPECT_EQ(task->effort(), 28800);
}

} // namespace
