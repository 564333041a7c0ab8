#pragma once

#include "ObserverToken.h"
#include "UndoObject.h"

#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <optional>
#include <vector>

class CVDocument;
class Project;
class Notification;
class UserDefaults;

// How much undo history a document keeps: the oldest steps go first when
// either bound is passed.
struct UndoLimits {
    static constexpr int DefaultSteps = 100;
    static constexpr qint64 DefaultBytes = qint64(256) << 20;
    // The user defaults' keys of the two bounds (steps; megabytes).
    static inline const QString StepsKey = QStringLiteral("UndoHistorySteps");
    static inline const QString MegabytesKey = QStringLiteral("UndoHistoryMegabytes");

    int maxSteps = DefaultSteps;
    qint64 maxBytes = DefaultBytes;

    static UndoLimits fromUserDefaults(const UserDefaults& defaults);
};

// A document's undo history. It records no operations: before each change
// it keeps a snapshot of the whole project and settings, and undo and redo
// swap the live model for a stored snapshot. It is driven by the command
// bus: "UndoManagerAddChanges" before a one-step change, and
// "UndoManagerAddProjectToBuffer" ... "UndoManagerMoveBufferProjectToList"
// (kept) or "UndoManagerCleanBuffer" (dropped) around a change of many
// steps; "UndoManagerRestoreBuffer" takes such a change back. "RefrashLockAllDrawNotifications" locks it while a change runs;
// locks nest, so an inner change's unlock does not end the outer lock.
class UndoRedoManager {
public:
    UndoRedoManager(const QString& projectName, CVDocument* document);
    UndoRedoManager(const QString& projectName, CVDocument* document, UndoLimits limits);
    ~UndoRedoManager();
    UndoRedoManager(const UndoRedoManager&) = delete;
    UndoRedoManager& operator=(const UndoRedoManager&) = delete;

    void addNotifications();
    void removeNotifications();

    void undo();
    void redo();
    // Empties both stacks; the document is then as saved.
    void reset();
    // The live model as a snapshot.
    UndoObject snapshot() const;
    // Makes the snapshot the document's live model, keeping what is not
    // history: the shown baseline, the filter, the file's path and title
    // and the time lines object. The views are not reloaded: the caller
    // announces the restore once the plan is in place.
    bool restoreProjectWithUndoObject(const UndoObject& object);

    const std::deque<UndoObject>& undoArr() const { return m_undoArr; }
    const std::deque<UndoObject>& redoArr() const { return m_redoArr; }
    // Neither while a change of many steps holds its snapshot open (a drag
    // under way): the snapshot is the state before that change, so stepping
    // the history under it would let the change's cancel undo the step.
    bool canUndo() const { return !m_lock && !m_buffer && !m_undoArr.empty(); }
    bool canRedo() const { return !m_lock && !m_buffer && !m_redoArr.empty(); }
    bool isLocked() const { return m_lock > 0; }
    bool hasBuffer() const { return m_buffer.has_value(); }
    // Bytes held by both stacks and the buffer; a step whose bytes are
    // still in the making counts as large as the last one made.
    qint64 bytesHeld() const;
    const UndoLimits& limits() const { return m_limits; }
    void setLimits(UndoLimits limits);
    quint64 currentStateID() const { return m_currentStateID; }
    // Whether a change the document hears of at `changeSerial` belongs to a
    // step: one just taken for it, a gesture's open snapshot, or an undo or
    // redo under way.
    bool holdsChange(quint64 changeSerial) const;
    // Whether the live plan is the one the last undo or redo put in place,
    // with no change heard of since.
    bool restoredUntouched() const;
    const QString& projectName() const { return m_projectName; }
    void setProjectName(const QString& name) { m_projectName = name; }
    CVDocument* document() const { return m_document; }

private:
    void addChanges(const Notification& notification);
    void addProjectToBuffer(const Notification& notification);
    void moveBufferProjectToList(const Notification& notification);
    void removeBuffer(const Notification& notification);
    void restoreBuffer(const Notification& notification);
    void refrashLock(const Notification& notification);
    bool restoreLocked(const UndoObject& object);
    // The snapshot of the state an edit starts from: the edit names its
    // item in the project before it announces itself, so the item the
    // state itself named is put back for the snapshot.
    UndoObject snapshotBeforeEdit();
    void settle();
    void pushUndo(UndoObject object);
    void trim();
    // Drops the steps that cannot be restored, and the steps before them,
    // telling the user why.
    void dropUnwrittenSteps();
    void clearRedo();
    qint64 heldBy(const UndoObject& object) const;
    void announceRestore(const UndoObject& restored, const QString& didName);

    CVDocument* m_document;
    QString m_projectName;
    UndoLimits m_limits;
    std::optional<UndoObject> m_buffer;
    // Whether the document was edited when the buffer was taken.
    bool m_bufferEdited = false;
    int m_lock = 0;
    std::deque<UndoObject> m_undoArr;
    std::deque<UndoObject> m_redoArr;
    // The size of the last project bytes made, the estimate for those in
    // the making.
    mutable qint64 m_lastProjectBytes = 0;
    // Whether the top undo step is the state as it stands unless the
    // document changed since (false after undo, redo and reset).
    bool m_topIsCurrent = false;
    // The project's last edited item as of the last recorded state.
    qint64 m_settledEditedID = -1;
    // The plan the last undo or redo put in place and the document's count
    // of changes then.
    const Project* m_restoredProject = nullptr;
    quint64 m_restoredSerial = 0;
    void noteRestored();
    // The step the last restore put in place, while the plan still stores
    // exactly what it holds: its bytes and the values read, which the next
    // undo or redo takes as the current state, and the next edit as the
    // state it starts from, rather than writing that state anew. Stands
    // while the plan and the document's count of changes are those of the
    // restore. The item the plan names as last edited is stored with it but
    // changes without a counted change, so it is compared too.
    struct RestoredState {
        const Project* project = nullptr;
        quint64 changeSerial = 0;
        qint64 editedID = -1;
        UndoObject step;
        std::shared_ptr<PreparedPlan> plan;
    };
    std::optional<RestoredState> m_restoredState;
    // The current state from the restored step when it stands and names
    // `editedID` as the last edited item, as a snapshot taken now would;
    // nothing otherwise.
    std::optional<UndoObject> takeRestoredAsCurrent(qint64 editedID);
    void dropRestoredState();
    // The current state as undo and redo keep it on the other stack.
    UndoObject currentState();
    // What a step takes from the document as it stands besides the plan's
    // bytes: which state it is, the edited item, the marks, the settings.
    void stampAsItStands(UndoObject& object) const;
    quint64 m_currentStateID = 1;
    quint64 m_nextStateID = 2;
    // Write the bytes of the snapshots taken, and destroy archive objects let
    // go: the last one, and those still writing. A plan's objects let go on a
    // worker are destroyed there, not on the main thread.
    struct Worker {
        std::thread thread;
        std::weak_ptr<PendingBytes> pending;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Runs `work` on a thread of its own, joined once finished; `pending`
    // names the bytes it writes, if it writes any.
    void startWorker(std::function<void()> work, std::weak_ptr<PendingBytes> pending) const;
    void joinFinishedWorkers() const;
    mutable std::vector<Worker> m_workers;
    // The archive objects of the last snapshot taken: the next one shares
    // those of the items that did not change since.
    mutable std::shared_ptr<const ProjectSerializingFactory> m_lastSnapshot;
    std::vector<ObserverToken> m_observers;
};
