#pragma once

#include "ModelFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Records the announcements of some keys of one item: true for the one
// made before a change, false for the one after.
class Announcements {
public:
    Announcements(SafeObservable& item, const QStringList& keys)
        : m_item(item)
        , m_keys(keys)
    {
        for (const QString& key : keys) {
            std::vector<bool>* log = &m_log[key];
            item.addSafeObserver(this, key, KeyValueObservingOptionPrior,
                                 [log](const KeyValueChange& change) { log->push_back(change.isPrior); });
        }
    }
    ~Announcements()
    {
        for (const QString& key : m_keys)
            m_item.removeSafeObserver(this, key);
    }
    const std::vector<bool>& of(const QString& key) { return m_log[key]; }

private:
    SafeObservable& m_item;
    QStringList m_keys;
    std::map<QString, std::vector<bool>> m_log;
};

inline const std::vector<bool> BeforeAndAfter{true, false};

// What the tests shared by the item kinds need to know of each kind.
struct TaskKind {
    using Item = Task;
    static constexpr const char* name = "Task";
    static constexpr TaskType kind = TaskType::Task;
    // The work done at a completion: a part of the default day of effort.
    static double doneEffortAt(float percent) { return static_cast<double>(percent) / 100.0 * 28800; }
    static double effortDoneOf(const Task& task) { return task.effortDone(); }
    // A cost nudge past the top stores the sum, then the top: two undo steps.
    static constexpr int undoStepsOfACappedCostNudge = 2;
    static constexpr bool theSameFillIsAnEdit = false;
    static std::unique_ptr<Task> changedFrom(TaskProtocolMTG* item, ProjectDocument* document)
    {
        return Task::toTaskFrom(item, document);
    }
};

struct MileStoneKind {
    using Item = MileStone;
    static constexpr const char* name = "MileStone";
    static constexpr TaskType kind = TaskType::MileStone;
    // A milestone has no effort, done or not.
    static double doneEffortAt(float) { return 0; }
    static double effortDoneOf(const MileStone&) { return 0; }
    // A milestone clamps a cost nudge before it stores it.
    static constexpr int undoStepsOfACappedCostNudge = 1;
    static constexpr bool theSameFillIsAnEdit = false;
    static std::unique_ptr<MileStone> changedFrom(TaskProtocolMTG* item, ProjectDocument* document)
    {
        return MileStone::toMileStoneFrom(item, document);
    }
};

struct GroupKind {
    using Item = Group;
    static constexpr const char* name = "Group";
    static constexpr TaskType kind = TaskType::Group;
    // A group records and passes on every colour edit, the same fill too.
    static constexpr bool theSameFillIsAnEdit = true;
    static std::unique_ptr<Group> changedFrom(TaskProtocolMTG* item, ProjectDocument* document)
    {
        return Group::toGroupFrom(item, document);
    }
};

// The kinds that carry their own assignments, costs and completion.
using LeafKinds = ::testing::Types<TaskKind, MileStoneKind>;
using AllKinds = ::testing::Types<TaskKind, MileStoneKind, GroupKind>;

struct KindName {
    template <typename K>
    static std::string GetName(int) { return K::name; }
};

template <typename K>
class ItemKindTest : public ModelTest {
protected:
    using Item = typename K::Item;

    Item* addItem(const QString& title = QStringLiteral("Item"), qint64 father = -1)
    {
        auto* item = static_cast<Item*>(
            project->addTasksObject(Item::initWithDefaultsAndTitle(title, -1, father, &document)));
        if (father >= 0)
            item->father(father);
        return item;
    }
};
