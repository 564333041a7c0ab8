#pragma once

#include "CriticalMarks.h"
#include "ProjectSerializingFactory.h"

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// Archive bytes that a worker thread is still writing.
class PendingBytes {
public:
    void set(QByteArray bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            m_bytes = std::move(bytes);
            m_done = true;
        }
        m_ready.notify_all();
    }
    QByteArray wait()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_done; });
        return m_bytes;
    }
    bool isDone()
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QByteArray m_bytes;
    bool m_done = false;
};

// One undo step: the whole project and its settings as they were before a
// change, kept as their compact archive bytes; the steps an undo or a redo
// restores next also keep the archive objects the bytes are written from.
// The project's bytes may still be in the making on a worker thread: the
// edit goes on meanwhile, and whoever reads them first waits for them.
class UndoObject {
public:
    UndoObject() = default;

    const QByteArray& project() const
    {
        if (m_pending) {
            m_project = m_pending->wait();
            m_pending.reset();
        }
        return m_project;
    }
    void setProject(QByteArray bytes)
    {
        m_pending.reset();
        m_project = std::move(bytes);
    }
    // The bytes in the making, and the archive object they are written from:
    // while the step holds that object, a restore reads it rather than the
    // bytes. Both threads only read the object.
    void setPendingProject(std::shared_ptr<PendingBytes> pending,
                           std::shared_ptr<const ProjectSerializingFactory> objects)
    {
        m_pending = std::move(pending);
        m_objects = std::move(objects);
    }
    // The archive object the bytes were written from, or nothing (then the
    // bytes are read). Taken once.
    std::shared_ptr<const ProjectSerializingFactory> takeReadBackProject() const { return std::move(m_objects); }
    // Lets the archive object go; what the step held, for the caller to
    // destroy.
    std::shared_ptr<const ProjectSerializingFactory> dropReadBackProject() const { return std::move(m_objects); }
    bool holdsReadBack() const { return m_objects != nullptr; }
    // The critical path's marks of the plan as it stood when the step was
    // taken, when they were standing then: a restore takes them over rather
    // than working the path out again. Kept, like the read-back objects,
    // only by the steps an undo or a redo restores next.
    std::shared_ptr<const CriticalMarks> criticalMarks;
    // Waits until the bytes are written.
    void waitUntilPrepared() const { project(); }
    bool isReady() const { return !m_pending || m_pending->isDone(); }

    QByteArray settings;
    // The item the change concerned, selected again after undo.
    std::optional<qint64> changedTaskID;
    // Which state of the document this is; the document compares it with
    // the state it saved to tell whether it is edited.
    quint64 stateID = 0;
    // The document's count of changes when the snapshot was taken.
    quint64 changeSerial = 0;

    // The bytes held; waits for bytes in the making.
    qint64 bytes() const { return project().size() + settings.size(); }

private:
    mutable QByteArray m_project;
    mutable std::shared_ptr<PendingBytes> m_pending;
    mutable std::shared_ptr<const ProjectSerializingFactory> m_objects;
};
