#pragma once

#include "ArchiveDecoder.h"
#include "TaskProtocolMTG.h"

#include <memory>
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

    // The stored kind; nothing when the archive named none.
    std::optional<qint64> type() const { return m_type; }
    bool isKnownKind() const;
    // The values as the item classes read them back: a milestone's and a
    // task's completion without its fraction.
    TaskArchiveData readBack() const;
    // An item of the stored kind, or nothing for an unknown kind.
    std::unique_ptr<TaskProtocolMTG> deserializedAnyTask() const;
    const TaskArchiveData& data() const { return m_data; }
    // Written for every item; never read back.
    double totalTaskCost() const { return m_totalTaskCost; }
    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    KeyedValue encodeWithCoder() const;
    static TaskSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    TaskArchiveData m_data;
    std::optional<qint64> m_type;
    double m_totalTaskCost = 0.0;
    ProjectDocument* m_document = nullptr;
};
