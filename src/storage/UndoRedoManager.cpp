#include "UndoRedoManager.h"

#include "CVDocument.h"
#include "DocumentArchive.h"
#include "DrawingLock.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "TimeLinesHandOver.h"
#include "UserDefaults.h"
#include "ViewsReload.h"

#include <malloc.h>
#include <thread>
#include <utility>

UndoLimits UndoLimits::fromUserDefaults(const UserDefaults& defaults)
{
    UndoLimits limits;
    const qint64 steps = defaults.integerForKey(StepsKey, DefaultSteps);
    const qint64 megabytes = defaults.integerForKey(MegabytesKey, DefaultBytes >> 20);
    // A value that makes no sense keeps the default rather than no history.
    if (steps > 0 && steps <= 100'000)
        limits.maxSteps = static_cast<int>(steps);
    if (megabytes > 0 && megabytes <= (qint64(1) << 20))
        limits.maxBytes = megabytes << 20;
    return limits;
}

UndoRedoManager::UndoRedoManager(const QString& projectName, CVDocument* document)
    : UndoRedoManager(projectName, document, UndoLimits::fromUserDefaults(UserDefaults::standard()))
{
}

UndoRedoManager::UndoRedoManager(const QString& projectName, CVDocument* document, UndoLimits limits)
    : m_document(document)
    , m_projectName(projectName)
    , m_limits(limits)
{
    settle();
    addNotifications();
}

void UndoRedoManager::settle()
{
    const Project* project = m_document->project();
    m_settledEditedID = project ? project->lastTaskEditedID() : -1;
}

UndoObject UndoRedoManager::snapshotBeforeEdit()
{
    // The step holds the place in the chart where the change was made, and
    // a saved plan opens there again; scrolling alone changes nothing.
    if (const ProjectViews* views = m_document->views()) {
        const std::optional<QPointF> offset = views->chartScrollOffset();
        if (ProjectSettings* settings = m_document->projectSettings(); offset && settings)
            settings->setPositon(*offset);
    }
    Project* project = m_document->project();
    if (!project)
        return snapshot();
    const qint64 edited = project->lastTaskEditedID();
    // The first edit after an undo or a redo starts from the state that
    // restore put in place: its step is taken as it is when nothing changed.
    std::optional<UndoObject> restored = takeRestoredAsCurrent(m_settledEditedID);
    UndoObject object;
    if (restored) {
        object = std::move(*restored);
    } else {
        project->setLastTaskEditedID(m_settledEditedID);
        object = snapshot();
        project->setLastTaskEditedID(edited);
    }
    if (edited >= 0)
        object.changedTaskID = edited;
    else
        object.changedTaskID.reset();
    m_settledEditedID = edited;
    return object;
}

UndoRedoManager::~UndoRedoManager()
{
    removeNotifications();
    for (Worker& worker : m_workers)
        worker.thread.join();
}

void UndoRedoManager::startWorker(std::function<void()> work, std::weak_ptr<PendingBytes> pending) const
{
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Only a worker that wrote bytes hands its heap back to the system:
    // a plan's worth of archive objects and bytes was made and let go
    // there, in a heap no other thread reuses soon. Trimming hands back
    // every thread's free memory, the main thread's too, which the next
    // restore would fault in page by page again: the workers that only free
    // a plan or read one back leave it in place. (Not under the address
    // sanitizer, whose own heap the C library's arenas know nothing of.)
    const bool writes = !pending.expired();
    std::thread thread([work = std::move(work), finished, writes]() mutable {
        work();
        // What the work held goes before the thread counts as finished.
        work = nullptr;
#if !defined(__SANITIZE_ADDRESS__)
        if (writes)
            malloc_trim(0);
#endif
        finished->store(true);
    });
    m_workers.push_back({std::move(thread), std::move(pending), std::move(finished)});
}

void UndoRedoManager::joinFinishedWorkers() const
{
    std::erase_if(m_workers, [](Worker& worker) {
        if (!worker.finished->load())
            return false;
        worker.thread.join();
        return true;
    });
}

void UndoRedoManager::addNotifications()
{
    removeNotifications();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto observe = [&](const QString& name, void (UndoRedoManager::*handler)(const Notification&)) {
        m_observers.push_back(center.addObserver(name, this, [this, handler](const Notification& notification) {
            if (notification.concerns(m_document))
                (this->*handler)(notification);
        }));
    };
    observe(Notifications::UndoManagerAddChanges, &UndoRedoManager::addChanges);
    observe(Notifications::UndoManagerAddProjectToBuffer, &UndoRedoManager::addProjectToBuffer);
    observe(Notifications::UndoManagerMoveBufferProjectToList, &UndoRedoManager::moveBufferProjectToList);
    observe(Notifications::UndoManagerCleanBuffer, &UndoRedoManager::removeBuffer);
    observe(Notifications::UndoManagerRestoreBuffer, &UndoRedoManager::restoreBuffer);
    observe(Notifications::RefrashLockAllDrawNotifications, &UndoRedoManager::refrashLock);
}

void UndoRedoManager::removeNotifications()
{
    m_observers.clear();
}

void UndoRedoManager::setLimits(UndoLimits limits)
{
    m_limits = limits;
    trim();
}

UndoObject UndoRedoManager::snapshot() const
{
    UndoObject object;
    if (const Project* project = m_document->project()) {
        // The archive objects are a copy of the plan's values taken now; the
        // slower writing of their bytes runs on a worker thread while the
        // edit goes on.
        auto factory = std::make_shared<const ProjectSerializingFactory>(
            ProjectSerializingFactory::initWithProject(*project, m_document, m_lastSnapshot.get()));
        // The objects of the items that changed go with the last snapshot,
        // on the worker that writes this one's bytes.
        std::shared_ptr<const ProjectSerializingFactory> replaced = std::exchange(m_lastSnapshot, factory);
        // At most one step in the making besides this one: a burst of edits
        // waits for an earlier step's bytes rather than piling up copies of
        // the plan, while an undo right after a redo does not wait for the
        // redo's.
        std::vector<std::shared_ptr<PendingBytes>> making;
        for (const Worker& worker : m_workers) {
            if (std::shared_ptr<PendingBytes> pending = worker.pending.lock(); pending && !pending->isDone())
                making.push_back(std::move(pending));
        }
        for (std::size_t i = 0; i + 1 < making.size(); ++i)
            making[i]->wait();
        joinFinishedWorkers();
        auto pending = std::make_shared<PendingBytes>();
        startWorker(
            [factory, pending, replaced = std::move(replaced)]() mutable {
                // The bytes first: an edit waiting for them does not wait
                // for the old objects to be freed too.
                QByteArray bytes = DocumentArchive::archivedData(*factory, &pending->error);
                pending->set(std::move(bytes));
                replaced.reset();
                factory.reset();
            },
            pending);
        // Beside the bytes, the plan is read back from the same objects and
        // checked, so that restoring the step reads no bytes and does none of
        // that on the main thread; only the tops of the stacks keep it. The
        // last of the two workers frees the objects.
        auto prepared = std::make_shared<PreparedPlan>();
        startWorker(
            [factory = std::move(factory), prepared,
             workingDay = Project::readingWorkingDay(m_document->projectSettings())]() mutable {
                prepared->set(CheckedStoredPlan::of(factory->readBack(), workingDay));
                factory.reset();
            },
            {});
        object.setPendingProject(std::move(pending), std::move(prepared));
    }
    stampAsItStands(object);
    return object;
}

void UndoRedoManager::stampAsItStands(UndoObject& object) const
{
    object.stateID = m_currentStateID;
    object.changeSerial = m_document->changeSerial();
    object.changedTaskID.reset();
    if (const Project* project = m_document->project()) {
        if (project->lastTaskEditedID() >= 0)
            object.changedTaskID = project->lastTaskEditedID();
        object.criticalMarks = project->standingCriticalMarks();
    }
    // The settings are small and may change on their own: always written.
    object.settingsError.clear();
    object.settings = DocumentArchive::archivedData(
        ProjectSettingsSerializingFactory::initWithSettings(*m_document->projectSettings(), m_document),
        &object.settingsError);
}

void UndoRedoManager::pushUndo(UndoObject object)
{
    m_undoArr.push_back(std::move(object));
    m_currentStateID = m_nextStateID++;
    m_topIsCurrent = true;
    trim();
}

void UndoRedoManager::clearRedo()
{
    m_redoArr.clear();
}

qint64 UndoRedoManager::heldBy(const UndoObject& object) const
{
    if (!object.isReady())
        return m_lastProjectBytes + object.settings.size();
    const qint64 project = object.project().size();
    m_lastProjectBytes = project;
    return project + object.settings.size();
}

qint64 UndoRedoManager::bytesHeld() const
{
    qint64 bytes = m_buffer ? heldBy(*m_buffer) : 0;
    for (const UndoObject& object : m_undoArr)
        bytes += heldBy(object);
    for (const UndoObject& object : m_redoArr)
        bytes += heldBy(object);
    return bytes;
}

void UndoRedoManager::dropUnwrittenSteps()
{
    // A step whose bytes could not be written cannot be restored. The steps
    // before it go with it: an undo past the gap would take back more than
    // the change it names. A redo step that failed takes the redo stack. The
    // live plan stays as it is; the user is told once.
    QString why;
    for (std::size_t i = m_undoArr.size(); i-- > 0;) {
        const UndoObject& step = m_undoArr[i];
        if (!step.isReady())
            continue;
        if (QString error = step.whyUnwritten(); !error.isEmpty()) {
            why = std::move(error);
            m_undoArr.erase(m_undoArr.begin(), m_undoArr.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    }
    for (const UndoObject& step : m_redoArr) {
        if (!step.isReady())
            continue;
        if (QString error = step.whyUnwritten(); !error.isEmpty()) {
            why = std::move(error);
            m_redoArr.clear();
            break;
        }
    }
    if (why.isEmpty())
        return;
    NotificationCenter::defaultCenter().post(
        Notifications::ShowErrorMessage,
        QStringLiteral("The change was made, but it and the changes before it cannot be undone: %1").arg(why),
        m_document);
    // Undo and Redo follow the shorter history.
    NotificationCenter::defaultCenter().post(Notifications::DocumentStateChanged, QVariant(), m_document);
}

void UndoRedoManager::trim()
{
    dropUnwrittenSteps();
    // The oldest steps go first; the redo stack is empty after every
    // recorded step, so it only counts after undoing.
    qint64 held = bytesHeld();
    while (!m_undoArr.empty() &&
           (static_cast<qint64>(m_undoArr.size()) > m_limits.maxSteps || held > m_limits.maxBytes)) {
        held -= heldBy(m_undoArr.front());
        m_undoArr.pop_front();
    }
    while (!m_redoArr.empty() &&
           (static_cast<qint64>(m_redoArr.size()) > m_limits.maxSteps || held > m_limits.maxBytes)) {
        held -= heldBy(m_redoArr.front());
        m_redoArr.pop_front();
    }
    // Only the steps an undo or a redo restores next keep their project
    // read back: one plan's objects each, beside the history's bytes.
    for (std::deque<UndoObject>* steps : {&m_undoArr, &m_redoArr}) {
        for (std::size_t i = 0; i + 1 < steps->size(); ++i) {
            (*steps)[i].criticalMarks.reset();
            if (!(*steps)[i].holdsReadBack())
                continue;
            // A large plan takes a while to go: not on this thread.
            std::shared_ptr<PreparedPlan> dropped = (*steps)[i].takePreparedPlan();
            if (dropped) {
                joinFinishedWorkers();
                startWorker([dropped = std::move(dropped)]() mutable { dropped.reset(); }, {});
            }
        }
    }
}

void UndoRedoManager::addChanges(const Notification&)
{
    const Project* project = m_document->project();
    if (m_lock > 0 || m_buffer || (project && project->blockSaveBoffer())) {
        // Part of a change already under way, or not to be recorded: the
        // item it names belongs to the state the change leads to.
        settle();
        return;
    }
    clearRedo();
    // A second announcement before anything changed is the same edit: the
    // step already taken holds this very state.
    if (m_topIsCurrent && !m_undoArr.empty() && m_undoArr.back().changeSerial == m_document->changeSerial()) {
        dropRestoredState();
        settle();
        return;
    }
    pushUndo(snapshotBeforeEdit());
    m_document->updateChangeCount(CVDocument::NSChangeDone);
}

void UndoRedoManager::addProjectToBuffer(const Notification&)
{
    if (m_lock > 0) {
        settle();
        return;
    }
    m_buffer = snapshotBeforeEdit();
    m_bufferEdited = m_document->isDocumentEdited();
    trim();
}

void UndoRedoManager::moveBufferProjectToList(const Notification&)
{
    settle();
    if (m_lock > 0)
        return;
    clearRedo();
    if (m_buffer) {
        UndoObject object = std::move(*m_buffer);
        m_buffer.reset();
        pushUndo(std::move(object));
    }
    m_document->updateChangeCount(CVDocument::NSChangeDone);
}

void UndoRedoManager::removeBuffer(const Notification&)
{
    settle();
    if (m_lock > 0)
        return;
    m_buffer.reset();
}

void UndoRedoManager::restoreBuffer(const Notification&)
{
    if (m_lock > 0 || !m_buffer)
        return;
    UndoObject object = std::move(*m_buffer);
    m_buffer.reset();
    // The whole state as it was, not the changed item alone: the items its
    // links and groups carried along, and what followed them, come back too.
    if (!restoreProjectWithUndoObject(object))
        return;
    settle();
    // The state is the one the history already stands at: no step, and the
    // document only as edited as it was.
    m_document->restoreEditedMark(m_bufferEdited);
    // The views reload as after an undo; the selection stays.
    ViewsReload(m_document).announce(Notifications::PDidUndo).post();
}

void UndoRedoManager::refrashLock(const Notification& notification)
{
    if (notification.object().toBool())
        ++m_lock;
    else if (m_lock > 0)
        --m_lock;
}

void UndoRedoManager::reset()
{
    dropRestoredState();
    m_undoArr.clear();
    m_redoArr.clear();
    m_buffer.reset();
    m_topIsCurrent = false;
    m_currentStateID = m_nextStateID++;
    // The items' objects kept for the next snapshot belong to the history
    // just cleared: they are let go, off the main thread.
    if (m_lastSnapshot)
        startWorker([last = std::move(m_lastSnapshot)]() mutable { last.reset(); }, {});
    settle();
    m_document->updateChangeCount(CVDocument::NSChangeCleared);
}

bool UndoRedoManager::restoreProjectWithUndoObject(const UndoObject& object)
{
    // What the new plan posts while it is made reaches no view: the caller
    // reloads them once when it is in place.
    DrawingLock lock(m_document);
    return restoreLocked(object);
}

bool UndoRedoManager::restoreLocked(const UndoObject& object)
{
    // The plan read back from the objects the step's bytes were written
    // from, or the bytes read now: the same plan either way.
    dropRestoredState();
    std::shared_ptr<PreparedPlan> prepared = object.takePreparedPlan();
    ArchiveRead<ProjectSerializingFactory> read;
    if (!prepared) {
        read = DocumentArchive::unarchivedProject(object.project());
        if (!read.ok())
            return false;
    }
    ArchiveRead<ProjectSettingsSerializingFactory> settings = DocumentArchive::unarchivedSettings(object.settings);
    if (!settings.ok())
        return false;
    CheckedStoredPlan plan = prepared ? std::move(prepared->wait()) : CheckedStoredPlan{read.archive->readBack(), {}};
    Project* live = m_document->project();
    std::unique_ptr<Project> base = live ? live->takeBase() : nullptr;
    const QString path = live ? live->path() : QString();
    const QString title = live ? live->title() : QString();
    // Undo never changes which items the filter shows.
    const bool filterAsStored = plan.data.filter == (live ? live->filter().stored() : 0);
    plan.data.filter = live ? live->filter().stored() : 0;

    settings.archive->setDocument(m_document);
    m_document->setProjectSettings(settings.archive->deserializedSettings());
    // The time lines go over to the restored plan when it would build the
    // same ones.
    TimeLinesHandOver handOver(live);
    // Nothing reaches the replaced plan once the new one is read, and a
    // large plan takes a while to free: a worker frees it, whole.
    std::unique_ptr<Project> replaced = m_document->takeProject();
    // Every restore ends with the views reloaded once ("PDidUndo", "PDidRedo"):
    // reloading them while the plan is read would do that work twice.
    Project* restored = Project::initWithFactoryObjectKeeping(plan, m_document, object.criticalMarks.get(),
                                                              Project::ReadViews::LeftToCaller);
    if (!restored) {
        m_document->setProject(std::move(replaced));
        return false;
    }
    // The values read stay, as the step's own, while the plan stores them.
    auto kept = std::make_shared<PreparedPlan>();
    kept->set(std::move(plan));
    if (restored->readAsStored() && filterAsStored)
        m_restoredState = RestoredState{restored, 0, restored->lastTaskEditedID(), object.detached(), kept};
    else
        startWorker([kept = std::move(kept)]() mutable { kept.reset(); }, {});
    if (replaced) {
        joinFinishedWorkers();
        startWorker([replaced = std::shared_ptr<Project>(std::move(replaced))]() mutable { replaced.reset(); }, {});
    }
    restored->setPath(path);
    restored->setTitle(title);
    if (base)
        restored->setBase(std::move(base));
    if (m_restoredState)
        m_restoredState->changeSerial = m_document->changeSerial();
    return true;
}

void UndoRedoManager::dropRestoredState()
{
    if (!m_restoredState)
        return;
    // A large plan's values take a while to go: not on this thread.
    std::shared_ptr<PreparedPlan> plan = std::move(m_restoredState->plan);
    m_restoredState.reset();
    joinFinishedWorkers();
    startWorker([plan = std::move(plan)]() mutable { plan.reset(); }, {});
}

std::optional<UndoObject> UndoRedoManager::takeRestoredAsCurrent(qint64 editedID)
{
    const Project* project = m_document->project();
    if (!m_restoredState || m_restoredState->project != project
        || m_restoredState->changeSerial != m_document->changeSerial() || m_restoredState->editedID != editedID) {
        dropRestoredState();
        return std::nullopt;
    }
    UndoObject object = std::move(m_restoredState->step);
    object.setPreparedPlan(std::move(m_restoredState->plan));
    m_restoredState.reset();
    stampAsItStands(object);
    return object;
}

UndoObject UndoRedoManager::currentState()
{
    const Project* project = m_document->project();
    if (std::optional<UndoObject> restored = takeRestoredAsCurrent(project ? project->lastTaskEditedID() : -1))
        return std::move(*restored);
    return snapshot();
}

void UndoRedoManager::noteRestored()
{
    m_restoredProject = m_document->project();
    m_restoredSerial = m_document->changeSerial();
}

bool UndoRedoManager::holdsChange(quint64 changeSerial) const
{
    return m_lock > 0 || m_buffer
        || (m_topIsCurrent && !m_undoArr.empty() && m_undoArr.back().changeSerial == changeSerial);
}

bool UndoRedoManager::restoredUntouched() const
{
    return m_restoredProject && m_restoredProject == m_document->project()
        && m_restoredSerial == m_document->changeSerial();
}

void UndoRedoManager::announceRestore(const UndoObject& restored, const QString& didName)
{
    ViewsReload reload(m_document);
    if (restored.changedTaskID) {
        const QVariantList ids{*restored.changedTaskID};
        reload.select(ids).announce(didName, ids).scrollTo(ids).reloadResources();
    } else {
        reload.announce(didName);
    }
    reload.post();
}

void UndoRedoManager::undo()
{
    if (!canUndo())
        return;
    UndoObject current = currentState();
    UndoObject step = std::move(m_undoArr.back());
    m_undoArr.pop_back();
    // Back or forth it is the same change: the other stack's step shows the
    // same item, not the one of an earlier edit that the plan remembers.
    current.changedTaskID = step.changedTaskID;
    // A step whose bytes are written is checked before it is restored; one
    // still in the making is restored from the plan read back beside them.
    if ((step.isReady() && !step.whyUnwritten().isEmpty()) || !restoreProjectWithUndoObject(step)) {
        m_undoArr.push_back(std::move(step));
        dropUnwrittenSteps();
        return;
    }
    m_topIsCurrent = false;
    m_redoArr.push_back(std::move(current));
    m_currentStateID = step.stateID;
    settle();
    trim();
    m_document->updateChangeCount(CVDocument::NSChangeUndone);
    noteRestored();
    announceRestore(step, Notifications::PDidUndo);
}

void UndoRedoManager::redo()
{
    if (!canRedo())
        return;
    UndoObject current = currentState();
    UndoObject step = std::move(m_redoArr.back());
    m_redoArr.pop_back();
    // The same change as undone: the same item.
    current.changedTaskID = step.changedTaskID;
    if ((step.isReady() && !step.whyUnwritten().isEmpty()) || !restoreProjectWithUndoObject(step)) {
        m_redoArr.push_back(std::move(step));
        dropUnwrittenSteps();
        return;
    }
    m_topIsCurrent = false;
    m_undoArr.push_back(std::move(current));
    m_currentStateID = step.stateID;
    settle();
    trim();
    m_document->updateChangeCount(CVDocument::NSChangeRedone);
    noteRestored();
    announceRestore(step, Notifications::PDidRedo);
}
