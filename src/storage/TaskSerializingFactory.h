#pragma once

#include "ArchiveDecoder.h"
#include "TaskProtocolMTG.h"

#include <memory>
#include <optional>

class ProjectDocument;

// The archive object of a schedule item of any kind: 1 milestone, 2 task,
// 3 group. Keys a kind does not have are written empty.
// A copy is cheap: the values are shared, never changed in place, between
// the copies and the records of the same item that differ from it only in
// their numbers (TaskArchiveNumbers), which each record holds itself.
class TaskSerializingFactory {
public:
    TaskSerializingFactory();
    explicit TaskSerializingFactory(TaskArchiveData data, double totalTaskCost = 0.0,
                                    ProjectDocument* document = nullptr);
    static TaskSerializingFactory initWithAnyTask(const TaskProtocolMTG& item, ProjectDocument* document);
    // The same record with other numbers and total cost: an item that only
    // moved or was re-costed since this record was made.
    TaskSerializingFactory withNumbers(const TaskArchiveNumbers& numbers, double totalTaskCost) const;

    // The stored kind; nothing when the archive named none.
    std::optional<qint64> type() const { return m_type; }
    bool isKnownKind() const;
    // The values as the item classes read them back: a milestone's and a
    // task's completion without its fraction.
    TaskArchiveData readBack() const;
    // An item of the stored kind, or nothing for an unknown kind.
    std::unique_ptr<TaskProtocolMTG> deserializedAnyTask() const;
    // The stored values, made whole.
    TaskArchiveData data() const;
    // Kept beside the shared values: a copy made from the previous one walks
    // the records by id without reading their values.
    qint64 uniqueID() const { return m_id; }
    const TaskArchiveNumbers& numbers() const { return m_numbers; }
    // The values shared with the other records of the item: all but the
    // numbers, which are this record's `numbers()` and not these.
    const std::shared_ptr<const TaskArchiveData>& sharedValues() const { return m_values; }
    // Written for every item; never read back.
    double totalTaskCost() const { return m_totalTaskCost; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static TaskSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    std::shared_ptr<const TaskArchiveData> m_values;
    qint64 m_id = -1;
    TaskArchiveNumbers m_numbers;
    std::optional<qint64> m_type;
    double m_totalTaskCost = 0.0;
    ProjectDocument* m_document = nullptr;
};
