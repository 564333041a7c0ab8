#pragma once

#include "ArchiveDecoder.h"
#include "ArchiveFields.h"
#include "TaskProtocolMTG.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class ProjectDocument;

// The archive object of a schedule item of any kind: 1 milestone, 2 task,
// 3 group. Keys a kind does not have are written empty.
class TaskSerializingFactory {
public:
    TaskSerializingFactory() = default;
    explicit TaskSerializingFactory(TaskArchiveData data, double totalTaskCost = 0.0,
                                    ProjectDocument* document = nullptr);
    static TaskSerializingFactory initWithAnyTask(const TaskProtocolMTG& item, ProjectDocument* document);
    // The record of `item` made from `earlier`, an archive object of the
    // same item, when the item stores its record but for a few plain values:
    // only those are taken now, and the record is filled in from `earlier`
    // when first read (on whichever thread reads it first). Nothing when
    // the record has to be made whole.
    static std::shared_ptr<const TaskSerializingFactory> patched(std::shared_ptr<const TaskSerializingFactory> earlier,
                                                                 const TaskProtocolMTG& item, double totalTaskCost);
    TaskSerializingFactory(const TaskSerializingFactory& other);
    TaskSerializingFactory(TaskSerializingFactory&& other) noexcept;
    TaskSerializingFactory& operator=(const TaskSerializingFactory& other);
    TaskSerializingFactory& operator=(TaskSerializingFactory&& other) noexcept;
    // Whether the record was made from an earlier one by `patched`.
    bool isPatched() const { return m_patch != nullptr; }

    // The stored kind; nothing when the archive named none.
    std::optional<qint64> type() const { return m_type; }
    bool isKnownKind() const;
    // The values as the item classes read them back: a milestone's and a
    // task's completion without its fraction.
    TaskArchiveData readBack() const;
    // An item of the stored kind, or nothing for an unknown kind.
    std::unique_ptr<TaskProtocolMTG> deserializedAnyTask() const;
    const TaskArchiveData& data() const
    {
        settle();
        return m_data;
    }
    // Written for every item; never read back.
    double totalTaskCost() const { return m_totalTaskCost; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static TaskSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    // The values taken from the item and the record they go over, until the
    // record is filled in.
    struct Patch {
        std::once_flag filled;
        std::atomic<bool> done{false};
        std::shared_ptr<const TaskSerializingFactory> earlier;
        ArchivePatch values{nullptr, 0};
    };
    // A patched record and its patch, made in one allocation.
    struct Patched;
    // Fills the record in from its patch, once; shared records are read by
    // the main thread and by the workers that write a step's bytes.
    void settle() const
    {
        if (m_patch && !m_patch->done.load(std::memory_order_acquire))
            fillFromPatch();
    }
    void fillFromPatch() const;
    // Clears the keys the stored kind does not have.
    void keepStoredKeys();

    mutable TaskArchiveData m_data;
    // In the same allocation as the record; never copied with it.
    Patch* m_patch = nullptr;
    std::optional<qint64> m_type;
    double m_totalTaskCost = 0.0;
    ProjectDocument* m_document = nullptr;
};
