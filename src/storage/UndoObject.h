#pragma once

#include "ProjectSerializingFactory.h"

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// Archive bytes that a worker thread is still writing, and the archive
// object read back from them: a restore of the step takes it ready rather
// than reading the bytes while the user waits. Reading back is pure work on
// the bytes; the model is never touched off the main thread.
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
    // Whether the worker should still read the bytes back.
    bool wantsReadBack()
    {
        std::lock_guard lock(m_mutex);
        return m_wantsReadBack;
    }
    void setReadBack(std::unique_ptr<ProjectSerializingFactory> project)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_wantsReadBack)
                m_readBack = std::move(project);
            m_readBackDone = true;
        }
        m_ready.notify_all();
        // A read-back no longer wanted goes here, off the main thread.
        project.reset();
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
    // The worker has nothing left to do.
    bool isFinished()
    {
        std::lock_guard lock(m_mutex);
        return m_readBackDone;
    }
    void waitUntilFinished()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_readBackDone; });
    }
    // The object read back, waiting for it; nothing when it is not wanted
    // any more or could not be read. Taken once.
    std::unique_ptr<ProjectSerializingFactory> takeReadBack()
    {
        std::unique_lock lock(m_mutex);
        if (!m_wantsReadBack)
            return nullptr;
        m_ready.wait(lock, [this] { return m_readBackDone; });
        m_wantsReadBack = false;
        return std::move(m_readBack);
    }
    // Lets the read-back go (or tells the worker not to keep it): only the
    // steps next to be restored hold one.
    std::unique_ptr<ProjectSerializingFactory> dropReadBack()
    {
        std::lock_guard lock(m_mutex);
        m_wantsReadBack = false;
        return std::move(m_readBack);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QByteArray m_bytes;
    bool m_done = false;
    bool m_wantsReadBack = true;
    bool m_readBackDone = false;
    std::unique_ptr<ProjectSerializingFactory> m_readBack;
};

// One undo step: the whole project and its settings as they were before a
// change, kept as their compact archive bytes rather than as objects. The
// project's bytes may still be in the making on a worker thread: the edit
// goes on meanwhile, and whoever reads them first waits for them.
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
    void setPendingProject(std::shared_ptr<PendingBytes> pending)
    {
        m_pending = pending;
        m_readBack = std::move(pending);
    }
    // The project read back from the bytes ahead of time, or nothing (then
    // the bytes are read).
    std::unique_ptr<ProjectSerializingFactory> takeReadBackProject() const
    {
        std::shared_ptr<PendingBytes> readBack = std::move(m_readBack);
        return readBack ? readBack->takeReadBack() : nullptr;
    }
    // Lets the read-back go; what was read back, for the caller to destroy.
    std::unique_ptr<ProjectSerializingFactory> dropReadBackProject() const
    {
        std::shared_ptr<PendingBytes> readBack = std::move(m_readBack);
        return readBack ? readBack->dropReadBack() : nullptr;
    }
    bool holdsReadBack() const { return m_readBack != nullptr; }
    // Waits until the bytes are written and read back.
    void waitUntilPrepared() const
    {
        project();
        if (m_readBack)
            m_readBack->waitUntilFinished();
    }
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
    // Kept apart from m_pending, which goes once the bytes are in.
    mutable std::shared_ptr<PendingBytes> m_readBack;
};
