#pragma once

#include "CriticalMarks.h"
#include "ProjectSerializingFactory.h"
#include "StoredPlanRepair.h"

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// What a worker thread is still making, handed over whole when made.
template <typename T>
class WorkerResult {
public:
    void set(T value)
    {
        {
            std::lock_guard lock(m_mutex);
            m_value = std::move(value);
            m_done = true;
        }
        m_ready.notify_all();
    }
    // Waits until it is made.
    T& wait()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_done; });
        return m_value;
    }
    bool isDone()
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    T m_value{};
    bool m_done = false;
};

// Archive bytes that a worker thread is still writing.
class PendingBytes : public WorkerResult<QByteArray> {
public:
    // Why no bytes came out (a plan past what an archive holds, memory run
    // out); set before the bytes, read once they are done.
    QString error;
};

// A step's plan read back from its archive objects and checked, on a worker
// thread while the user goes on: a restore builds from it rather than
// reading on the main thread. Taken once.
class PreparedPlan : public WorkerResult<CheckedStoredPlan> {};

// One undo step: the whole project and its settings as they were before a
// change, kept as their compact archive bytes; the steps an undo or a redo
// restores next also keep their plan read back from the archive objects the
// bytes are written from.
// The project's bytes may still be in the making on a worker thread: the
// edit goes on meanwhile, and whoever reads them first waits for them.
// Move-only: a copy would share the plan read back ahead, and two restores
// would take the same one.
class UndoObject {
public:
    UndoObject() = default;
    UndoObject(const UndoObject&) = delete;
    UndoObject& operator=(const UndoObject&) = delete;
    UndoObject(UndoObject&&) = default;
    UndoObject& operator=(UndoObject&&) = default;

    // The same step without the plan read back ahead: its bytes (shared
    // with the step, written or in the making), settings and marks, for a
    // reader that must leave the step whole.
    UndoObject detached() const
    {
        UndoObject copy;
        copy.m_project = m_project;
        copy.m_projectError = m_projectError;
        copy.m_pending = m_pending;
        copy.settingsError = settingsError;
        copy.criticalMarks = criticalMarks;
        copy.settings = settings;
        copy.changedTaskID = changedTaskID;
        copy.stateID = stateID;
        copy.changeSerial = changeSerial;
        return copy;
    }

    const QByteArray& project() const
    {
        if (m_pending) {
            m_project = m_pending->wait();
            m_projectError = m_pending->error;
            m_pending.reset();
        }
        return m_project;
    }
    void setProject(QByteArray bytes)
    {
        m_pending.reset();
        m_projectError.clear();
        m_project = std::move(bytes);
    }
    // Why the step's bytes could not be written, so that it cannot be
    // restored from them; empty when they were. Waits for bytes in the
    // making.
    QString whyUnwritten() const
    {
        project();
        return m_projectError.isEmpty() ? settingsError : m_projectError;
    }
    // The bytes in the making, and the plan being read back beside them:
    // while the step holds that plan, a restore takes it rather than reading
    // the bytes.
    void setPendingProject(std::shared_ptr<PendingBytes> pending, std::shared_ptr<PreparedPlan> prepared)
    {
        m_pending = std::move(pending);
        m_prepared = std::move(prepared);
    }
    // The plan read back ahead, or nothing (then the bytes are read). Taken
    // once.
    std::shared_ptr<PreparedPlan> takePreparedPlan() const { return std::move(m_prepared); }
    void setPreparedPlan(std::shared_ptr<PreparedPlan> prepared) { m_prepared = std::move(prepared); }
    bool holdsReadBack() const { return m_prepared != nullptr; }
    // The critical path's marks of the plan as it stood when the step was
    // taken, when they were standing then: a restore takes them over rather
    // than working the path out again. Kept, like the read-back plan,
    // only by the steps an undo or a redo restores next.
    std::shared_ptr<const CriticalMarks> criticalMarks;
    // Waits until the bytes are written.
    void waitUntilPrepared() const { project(); }
    bool isReady() const { return !m_pending || m_pending->isDone(); }

    QByteArray settings;
    // Why the settings' bytes could not be written; empty when they were.
    QString settingsError;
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
    mutable QString m_projectError;
    mutable std::shared_ptr<PendingBytes> m_pending;
    mutable std::shared_ptr<PreparedPlan> m_prepared;
};
