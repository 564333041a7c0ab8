/*
 * Keeps a document as a map of package members in memory, with live settings and a live plan built
 * from two of them. Opening fills the map from a folder, then rebuilds the settings and after them
 * the plan; saving encodes both back into their members before the map is written. The edited mark
 * follows model notifications, and after undo or redo it follows a comparison of the history's
 * state with the one last saved. Once a plan is live its bytes in the map may be empty, so they
 * have to be encoded again before anything reads them.
 */
#include "CVDocument.h"

#include "CVTimeLines.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "TimePoint.h"
#include "UndoRedoManager.h"
#include "WorkWithFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Drops just the last suffix: "/work/Plan.v2.cvpx" gives "Plan.v2".
QString baseNameOf(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

// Serves error messages alone, so the folder may also be a display name, as it is for a new
// document.
QString memberPath(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString CVDocument::fileTypeIDFrom(unsigned index)
{
    return index == 0 ? QStringLiteral("com.quorrinSoftware.cvp") : QStringLiteral("com.quorrinSoftware.cvpx");
}

// Index 0 is the older kind, which openPackage() tests for; any other index gives the current one.
QString CVDocument::fileExtensionFrom(unsigned index)
{
    return index == 0 ? QStringLiteral("cvp") : QStringLiteral("cvpx");
}

// The settings exist from the start and setProjectSettings() ignores null, so
// changeFileWrapperProjectSettings() can dereference m_settings unchecked.
CVDocument::CVDocument()
    : m_settings(std::make_unique<ProjectSettings>(this))
    , m_fileType(mainTypeID())
{
}

CVDocument::~CVDocument()
{
    // The observers capture this document, so they are dropped before the parts whose removal they
    // might react to.
    m_observers.clear();
    m_undoRedoManager.reset();
    // Items reach the settings and the project while they go.
    m_project.reset();
}

void CVDocument::setProject(std::unique_ptr<Project> project)
{
    m_project = std::move(project);
}

void CVDocument::setProjectSettings(std::unique_ptr<ProjectSettings> settings)
{
    if (settings)
        m_settings = std::move(settings);
}

// Writes default settings and a default plan into the package, drops that plan and reads the
// package back, so a new document is built by the same path as an opened one. A failure here ends
// the program, as there is no caller's error to fill.
std::unique_ptr<CVDocument> CVDocument::newDocument(const QString& displayName)
{
    std::unique_ptr<CVDocument> document(new CVDocument());
    document->m_displayName = displayName;
    auto settings = std::make_unique<ProjectSettings>(document.get());
    document->m_package.insert(SettingsMember, {DocumentArchive::archivedData(
                                                    ProjectSettingsSerializingFactory::initWithSettings(
                                                        *settings, document.get())),
                                                QDateTime::currentDateTime()});
    document->setProjectSettings(std::move(settings));
    Project::initWithDefaultsAndTitle(displayName, document->projectSettings(), document.get());
    QString error;
    // A new plan of a few items is always written, and our own fresh
    // archive always reads back; the model is the one read.
    if (!document->changeFileWrapperProject(&error))
        qFatal("A new document could not write its plan: %s", qPrintable(error));
    document->setProject(nullptr);
    if (!document->openWithFileWrapper(displayName, &error))
        qFatal("A new document could not read its own package: %s", qPrintable(error));
    document->observeChanges();
    return document;
}

// Unlike openPackage(), this lets the plan's bytes go once the plan is live. revert() calls
// openPackage() itself because it still needs them.
std::unique_ptr<CVDocument> CVDocument::open(const QString& path, QString* error)
{
    std::unique_ptr<CVDocument> document = openPackage(path, error);
    if (document)
        document->releaseProjectBytes();
    return document;
}

void CVDocument::releaseProjectBytes()
{
    // The live plan is what every save writes, encoded afresh: the bytes it
    // was read from, or last written as, would only take memory (tens of
    // megabytes for a large plan). Without a plan they are all there is.
    if (!m_project)
        return;
    // The member stays in the map with its date and empty contents. fileWrapper() fills it again
    // before a save writes the map.
    const auto member = m_package.find(ProjectMember);
    if (member != m_package.end())
        member->contents = QByteArray();
}

std::unique_ptr<CVDocument> CVDocument::openPackage(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("The document “%1” does not exist.").arg(path);
        return nullptr;
    }
    if (!info.isDir()) {
        *error = QStringLiteral("“%1” is not a project document package (a folder holding “%2”).")
                     .arg(path, ProjectMember);
        return nullptr;
    }
    std::unique_ptr<CVDocument> document(new CVDocument());
    if (!PackageFolder::read(info.absoluteFilePath(), &document->m_package, error))
        return nullptr;
    document->m_displayName = baseNameOf(path);
    // Judged by the suffix alone, whatever its case: "Plan.CVP" is older, "Plan.cvpx" is not. A
    // folder with some other suffix counts as current and keeps its path as the document's file.
    const bool older = info.suffix().compare(fileExtensionFrom(0), Qt::CaseInsensitive) == 0;
    if (!older) {
        document->m_fileURL = info.absoluteFilePath();
    }
    // m_fileURL has to be settled before this call, which derives the plan's path from it; for the
    // older kind it is still empty, and so is the path.
    if (!document->openWithFileWrapper(info.absoluteFilePath(), error))
        return nullptr;
    // Registered after loading, so what is announced while a fresh document is being built does
    // not advance m_changeSerial.
    document->observeChanges();
    if (older) {
        // The older kind opens as a new document of the current kind, under
        // the old file's name but without a file: saving asks for a place
        // and never writes the old package over.
        document->updateChangeCount(NSChangeRedone);
    }
    return document;
}

// Opens the template like any document, then cuts the tie to its file by clearing both m_fileURL
// and the plan's path. save() then refuses until saveAs() has given the document a place of its
// own.
std::unique_ptr<CVDocument> CVDocument::initWithTemplate(const QString& path, QString* error)
{
    std::unique_ptr<CVDocument> document = open(path, error);
    if (!document)
        return nullptr;
    // The template is not the new document's file.
    document->m_fileURL.clear();
    document->project()->setPath(QString());
    document->m_initWithTemplate = true;
    document->reanchorTemplateDates();
    // Has to come last: moving the dates can mark the document edited. It also makes the present
    // undo state the saved one.
    document->updateChangeCount(NSChangeCleared);
    return document;
}

// Moves the plan to today at a time of day taken from its time lines. With intervals 9:00 to 13:00
// and 14:00 to 18:00, a forward plan is set to start today at 9:00 and another to end today at
// 18:00. This relies on the intervals coming in order of time, as it takes the first and the last.
void CVDocument::reanchorTemplateDates()
{
    Project* plan = project();
    CVTimeLines* lines = plan ? plan->timeLines() : nullptr;
    if (!lines)
        return;
    const double now = TimePoint::now();
    const std::vector<CVTimeLineInterval> intervals = lines->timeLineIntervals(now);
    const QDate today = DateHelper::localDate(now);
    const auto timeOf = [](const DateComponents& c) {
        // Components that are absent count as zero, so an hour of 9 alone gives 9:00:00.
        return QTime(c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0));
    };
    // Moving the template's dates is part of making the document, not an
    // edit to undo.
    plan->setBlockSaveBoffer(true);
    if (plan->direction() != Direction::Forward) {
        if (!intervals.empty())
            plan->endDate(DateHelper::dateFrom(today, timeOf(intervals.back().end)));
        else
            plan->endDate(lines->defaultStartDateForProject());
    } else {
        if (!intervals.empty())
            plan->startDate(DateHelper::dateFrom(today, timeOf(intervals.front().start)));
        else
            plan->startDate(lines->defaultStartDateForProject());
    }
    plan->setBlockSaveBoffer(false);
}

// Rebuilds settings and plan from m_package; describedAs only names the source in messages. On
// failure the settings may already be replaced while no plan was built. openPackage() therefore
// discards the document, and revert() tries the file on a second document first.
bool CVDocument::openWithFileWrapper(const QString& describedAs, QString* error)
{
    const auto settingsMember = m_package.constFind(SettingsMember);
    if (settingsMember != m_package.cend()) {
        ArchiveRead<ProjectSettingsSerializingFactory> read =
            DocumentArchive::unarchivedSettings(settingsMember->contents);
        if (!read.ok()) {
            *error = QStringLiteral("“%1” cannot be read: %2")
                         .arg(memberPath(describedAs, SettingsMember), read.error);
            return false;
        }
        read.archive->setDocument(this);
        std::unique_ptr<ProjectSettings> settings = read.archive->deserializedSettings();
        if (!settings) {
            *error = QStringLiteral("“%1” holds no usable settings.").arg(memberPath(describedAs, SettingsMember));
            return false;
        }
        m_readIssues += read.issues;
        setProjectSettings(std::move(settings));
    } else {
        // Only the settings may be missing: they are defaults by nature.
        setProjectSettings(std::make_unique<ProjectSettings>(this));
        // Gives the package a settings member at once, as if it had come with one.
        changeFileWrapperProjectSettings();
    }

    // Looked up only now, because the insert above can invalidate iterators into m_package.
    const auto projectMember = m_package.constFind(ProjectMember);
    if (projectMember == m_package.cend()) {
        *error = QStringLiteral("“%1” is not a project document: it has no “%2”.").arg(describedAs, ProjectMember);
        return false;
    }
    ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(projectMember->contents);
    if (!read.ok()) {
        *error = QStringLiteral("“%1” cannot be read: %2").arg(memberPath(describedAs, ProjectMember), read.error);
        return false;
    }
    m_readIssues += read.issues;
    read.archive->setDocument(this);
    Project* plan = read.archive->deserializedProject(true);
    if (!plan) {
        *error = QStringLiteral("“%1” holds no usable project.").arg(memberPath(describedAs, ProjectMember));
        return false;
    }
    // The title comes from the display name and not from the archive, so a package renamed on disk
    // opens under its new name.
    plan->setTitle(m_displayName);
    // The plan is told the folder around the package: "/work/Plan.cvpx" gives "/work".
    plan->setPath(m_fileURL.isEmpty() ? QString() : QFileInfo(m_fileURL).absolutePath());
    // Building the plan and setting its title are not edits, so the mark is cleared after them.
    m_edited = false;
    return true;
}

// Encodes the live plan into its member. Without a plan it succeeds and leaves the member as it
// is. Empty bytes mean that encoding failed; the earlier member then stays in place.
bool CVDocument::changeFileWrapperProject(QString* error)
{
    if (!m_project)
        return true;
    QString why;
    const QByteArray bytes =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*m_project, this), &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The plan of “%1” cannot be written: %2").arg(m_displayName, why);
        return false;
    }
    m_package.insert(ProjectMember, {bytes, QDateTime::currentDateTime()});
    return true;
}

// The error pointer may be null, as in the call from openWithFileWrapper(). As with the plan, a
// failed encoding leaves the earlier member.
bool CVDocument::changeFileWrapperProjectSettings(QString* error)
{
    QString why;
    const QByteArray bytes =
        DocumentArchive::archivedData(ProjectSettingsSerializingFactory::initWithSettings(*m_settings, this), &why);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The settings of “%1” cannot be written: %2").arg(m_displayName, why);
        return false;
    }
    m_package.insert(SettingsMember, {bytes, QDateTime::currentDateTime()});
    return true;
}

// Brings both encoded members up to date and returns a copy of the map, or nothing when either
// cannot be encoded.
std::optional<PackageMembers> CVDocument::fileWrapper(QString* error)
{
    if (!changeFileWrapperProject(error) || !changeFileWrapperProjectSettings(error))
        return std::nullopt;
    // Folders exist on disk only through their files, so an empty "Bases",
    // "Attachments" or "Other" is not written.
    return m_package;
}

// The common end of save(), saveAs() and saveTo(). It touches neither m_fileURL nor the edited
// mark, so each caller decides what a successful write means for the document.
bool CVDocument::writePackage(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("The document has no file yet; choose where to save it.");
        return false;
    }
    // Nothing reaches the disk unless the whole package was written.
    const std::optional<PackageMembers> members = fileWrapper(error);
    if (!members || !PackageFolder::write(path, *members, error))
        return false;
    releaseProjectBytes();
    return true;
}

bool CVDocument::save(QString* error)
{
    if (m_fileURL.isEmpty()) {
        *error = QStringLiteral("The document “%1” has no file yet; choose where to save it.").arg(m_displayName);
        return false;
    }
    // revert() sets m_unreadableFile when it cannot read the file; a later revert() that succeeds,
    // or saveAs(), clears it. The paths are compared, so a document that has since moved to
    // another file can be saved.
    if (!m_unreadableFile.isEmpty() && m_unreadableFile == m_fileURL) {
        *error = QStringLiteral("“%1” could not be read back, so it is not saved over; save the document under "
                                "another name.")
                     .arg(m_fileURL);
        return false;
    }
    if (!writePackage(m_fileURL, error))
        return false;
    m_edited = false;
    // Remembered so that undo or redo back to this state takes the edited mark off again; see
    // updateChangeCount().
    m_savedStateID = m_undoRedoManager ? m_undoRedoManager->currentStateID() : 0;
    return true;
}

// Writes first and changes the document afterwards, so a failed write leaves its file, name and
// edited mark as they were. On success the plan's title and path follow the new file.
bool CVDocument::saveAs(const QString& path, QString* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!writePackage(absolute, error))
        return false;
    m_fileURL = absolute;
    m_fileType = mainTypeID();
    m_unreadableFile.clear();
    m_initWithTemplate = false;
    const QString name = baseNameOf(absolute);
    if (name != m_displayName) {
        m_displayName = name;
        if (m_project)
            m_project->setTitle(name);
    }
    if (m_project)
        m_project->setPath(QFileInfo(absolute).absolutePath());
    m_edited = false;
    m_savedStateID = m_undoRedoManager ? m_undoRedoManager->currentStateID() : 0;
    return true;
}

// Writes a copy: the document keeps its own file, name and edited mark.
bool CVDocument::saveTo(const QString& path, QString* error)
{
    return writePackage(QFileInfo(path).absoluteFilePath(), error);
}

// Replaces the plan with the one in the file. If the file cannot be read, its path is kept in
// m_unreadableFile so that save() will not write over it.
bool CVDocument::revert(QString* error)
{
    if (m_fileURL.isEmpty()) {
        *error = QStringLiteral("The document “%1” has no file to go back to.").arg(m_displayName);
        return false;
    }
    // Read whole first, so that a file that cannot be read leaves the plan
    // as it is; then read again into this document from the same bytes.
    std::unique_ptr<CVDocument> reread = openPackage(m_fileURL, error);
    if (!reread) {
        m_unreadableFile = m_fileURL;
        return false;
    }
    m_unreadableFile.clear();
    // The second document came from openPackage(), so its plan member still holds the bytes that
    // are decoded again below.
    m_package = std::move(reread->m_package);
    m_readIssues = reread->m_readIssues;
    m_project.reset();
    QString rebuildError;
    if (!openWithFileWrapper(m_fileURL, &rebuildError)) {
        *error = rebuildError;
        m_unreadableFile = m_fileURL;
        return false;
    }
    releaseProjectBytes();
    if (m_undoRedoManager)
        m_undoRedoManager->reset();
    // Read after the reset, so that it matches the history as it now stands.
    m_savedStateID = m_undoRedoManager ? m_undoRedoManager->currentStateID() : 0;
    m_edited = false;
    return true;
}

// Puts the picture into the package in memory without marking the document edited. The next save
// or writePreviewImage() takes it to the disk. An empty picture is ignored and an earlier one
// stays.
void CVDocument::addPreviewImage(const QByteArray& jpeg)
{
    if (jpeg.isEmpty())
        return;
    m_package.insert(PreviewMember, {jpeg, QDateTime::currentDateTime()});
}

// Writes just the picture into a package that is already on disk. It also returns true when it
// skips the work: no picture, no file, unsaved edits, another extension, no folder there, or a
// file that could not be read back. With unsaved edits the picture could show a plan the file does
// not hold.
bool CVDocument::writePreviewImage(QString* error)
{
    const auto preview = m_package.constFind(PreviewMember);
    if (preview == m_package.cend() || m_fileURL.isEmpty() || m_edited
        || !m_fileURL.endsWith(QStringLiteral(".") + mainExtension(), Qt::CaseInsensitive)
        || !QFileInfo(m_fileURL).isDir() || m_unreadableFile == m_fileURL)
        return true;
    const QString target = QDir(m_fileURL).filePath(PreviewMember);
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *error = QStringLiteral("The preview image could not be written into “%1”.").arg(m_fileURL);
        return false;
    }
    // Replaced in one step: a reader never sees half a picture.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(preview->contents) != preview->contents.size()
        || !file.commit()) {
        *error = QStringLiteral("The preview image could not be written into “%1”: %2")
                     .arg(m_fileURL, file.errorString());
        return false;
    }
    return true;
}

// Lists the members directly inside the baselines folder, oldest first. Those in deeper folders or
// without a valid date are left out. Names given without extension do not serve for baselineData()
// or removeBaseline(), which look up the full file name.
QStringList CVDocument::baselines(bool withExtension) const
{
    const QString prefix = BasesFolder + QLatin1Char('/');
    std::vector<std::pair<QDateTime, QString>> found;
    for (auto it = m_package.cbegin(); it != m_package.cend(); ++it) {
        if (!it.key().startsWith(prefix) || it.key().indexOf(QLatin1Char('/'), prefix.size()) >= 0)
            continue;
        if (!it.value().date.isValid())
            continue;
        found.emplace_back(it.value().date, it.key().mid(prefix.size()));
    }
    // Stable, so members with equal dates stay in the map's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    for (const auto& [date, name] : found)
        names.append(withExtension ? name : QFileInfo(name).completeBaseName());
    return names;
}

// Copies the members whose keys this package lacks; where both have one, this document's own
// stays.
void CVDocument::takeMissingMembers(const CVDocument& source)
{
    for (auto it = source.m_package.cbegin(); it != source.m_package.cend(); ++it)
        if (!m_package.contains(it.key()))
            m_package.insert(it.key(), it.value());
    updateChangeCount(NSChangeDone);
}

// Adds a baseline under a new name. Empty data, a name that isSafeFileName() rejects and a name
// already taken are refused, so an existing baseline is not replaced. The name becomes part of a
// path when the package is written.
bool CVDocument::addBaseline(const QByteArray& data, const QString& fileName)
{
    if (data.isEmpty() || !WorkWithFileSystem::isSafeFileName(fileName))
        return false;
    const QString key = BasesFolder + QLatin1Char('/') + fileName;
    if (m_package.contains(key))
        return false;
    // Baselines taken in one second still list in the order taken.
    QDateTime date = QDateTime::currentDateTime();
    // Each step moves the date past the member at hand, so one pass leaves it later than every
    // dated member. If it is 10:00:00.000 and the newest member has 10:00:00.005, the new one gets
    // 10:00:00.006; a clock that was set back is covered too.
    for (const PackageMember& member : std::as_const(m_package))
        if (member.date.isValid() && member.date >= date)
            date = member.date.addMSecs(1);
    m_package.insert(key, {data, date});
    updateChangeCount(NSChangeDone);
    return true;
}

// Takes the file name with its extension. Nothing means there is no such baseline, which differs
// from one with empty contents.
std::optional<QByteArray> CVDocument::baselineData(const QString& fileName) const
{
    const auto it = m_package.constFind(BasesFolder + QLatin1Char('/') + fileName);
    if (it == m_package.cend())
        return std::nullopt;
    return it->contents;
}

bool CVDocument::removeBaseline(const QString& fileName)
{
    if (m_package.remove(BasesFolder + QLatin1Char('/') + fileName) == 0)
        return false;
    updateChangeCount(NSChangeDone);
    return true;
}

// Adopts a new location and name without reading or writing the package.
void CVDocument::setFileURL(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_fileURL = absolute;
    m_displayName = baseNameOf(absolute);
    if (m_project) {
        m_project->setTitle(m_displayName);
        m_project->setPath(QFileInfo(absolute).absolutePath());
    }
}

// An empty name is ignored, and so is a new name for a document that has none.
void CVDocument::setDisplayName(const QString& name)
{
    if (name.isEmpty() || m_displayName.isEmpty() || name == m_displayName)
        return;
    m_displayName = name;
    // The title goes without the last suffix. A name such as ".cvpx" has nothing before it, so it
    // is used whole.
    if (m_project)
        m_project->setTitle(baseNameOf(name).isEmpty() ? name : baseNameOf(name));
}

// Undo and redo first set the mark, then let the history decide. Saved at state 5, an edit leads
// to state 6; undo returns to 5, the two match and the mark goes off. Without a history the mark
// stays on.
void CVDocument::updateChangeCount(ChangeKind kind)
{
    switch (kind) {
    case NSChangeDone:
    case NSChangeUndone:
    case NSChangeRedone:
        m_edited = true;
        break;
    case NSChangeCleared:
        m_edited = false;
        m_savedStateID = m_undoRedoManager ? m_undoRedoManager->currentStateID() : 0;
        break;
    case NSChangeDiscardable:
        break;
    }
    // Undo and redo may come back to the state that was saved.
    if ((kind == NSChangeUndone || kind == NSChangeRedone) && m_undoRedoManager)
        m_edited = m_undoRedoManager->currentStateID() != m_savedStateID;
}

void CVDocument::updateChangeCount(ChangeType change)
{
    if (change == ChangeDone) {
        // A change no step of the history holds (a print choice, a new
        // critical path) stays when undo steps back: the saved state is
        // then out of undo's reach.
        if (m_undoRedoManager && !m_undoRedoManager->holdsChange(m_changeSerial))
            m_savedStateID = quint64(-1);
        // The observers in observeChanges() advance the same counter, so it covers reported and
        // observed changes alike.
        ++m_changeSerial;
    }
    // The cast needs the values of ChangeType to equal the matching ones of ChangeKind.
    updateChangeCount(static_cast<ChangeKind>(change));
}

// Makes the history on first use. If the document is already edited by then, no state of the new
// history matches the file, so the saved state becomes quint64(-1) and undo cannot clear the mark.
// Otherwise the first state is the saved one.
UndoRedoManager* CVDocument::undoRedoManager()
{
    if (!m_undoRedoManager) {
        m_undoRedoManager = std::make_unique<UndoRedoManager>(m_project ? m_project->title() : m_displayName, this);
        m_savedStateID = m_edited ? quint64(-1) : m_undoRedoManager->currentStateID();
    }
    return m_undoRedoManager.get();
}

// For 10:00:01.250 UTC the time reads "10:00:01.36001250", as 36,001,250 milliseconds of the day
// have passed.
QString CVDocument::logLine(const QDateTime& when, const QString& text)
{
    const QDateTime utc = when.toUTC();
    // The last field counts the milliseconds of the day, not of the second.
    return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('.')
        + QString::number(utc.time().msecsSinceStartOfDay()) + QLatin1Char(' ') + text + QLatin1Char('\n');
}

// Registers three groups of observers: changes set the mark and advance m_changeSerial,
// announcements set the mark alone, and the last group is passed on as one notification. It is
// called once for each document; a second call would register everything again and count each
// change twice.
void CVDocument::observeChanges()
{
    // Every change of the model marks the document edited, whether or not
    // the undo history records a step for it.
    static const QStringList changes = {
        Notifications::ChangeTask,                Notifications::ChangeRelation,
        Notifications::ChangeRelationsCount,      Notifications::ConnectionTimeBuffer,
        Notifications::ChangeResource,            Notifications::ChangeResourcesCount,
        Notifications::ChangeComplited,           Notifications::TasksRemoved,
        Notifications::TaskColorChanged,          Notifications::RefrashAssigment,
        Notifications::ChangeTaskStartDateObject, Notifications::ChangeTaskEndDateObject,
        Notifications::ChangeTaskDurationObject,  Notifications::RemoveRelation,
        Notifications::RefrashSideInfoViews,      Notifications::IsTransformTask,
    };
    // An announcement of an edit is not a change yet, but the edit follows.
    static const QStringList announcements = {
        Notifications::UndoManagerAddChanges,
        Notifications::UndoManagerMoveBufferProjectToList,
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name : changes) {
        m_observers.push_back(center.addObserver(name, this, [this](const Notification& notification) {
            // The name lists are shared by all documents, so each observer has to check that the
            // notification concerns its own.
            if (notification.concerns(this)) {
                m_edited = true;
                ++m_changeSerial;
            }
        }));
    }
    for (const QString& name : announcements) {
        m_observers.push_back(center.addObserver(name, this, [this](const Notification& notification) {
            if (notification.concerns(this))
                m_edited = true;
        }));
    }
    // What the window shows of the document (its name, the edited mark, Undo
    // and Redo) may change with these: each edit, undo and redo ends with one.
    // A gesture's open snapshot holds Undo and Redo back until it ends.
    static const QStringList stateChanges = {
        Notifications::UndoManagerAddChanges,
        Notifications::UndoManagerAddProjectToBuffer,
        Notifications::UndoManagerMoveBufferProjectToList,
        Notifications::UndoManagerCleanBuffer,
        Notifications::UndoManagerRestoreBuffer,
        Notifications::ReloadAllRowsInGantView,
        Notifications::PDidUndo,
        Notifications::PDidRedo,
        Notifications::SelectTask,
    };
    for (const QString& name : stateChanges) {
        // Two of these names are announcements as well, so the document has two observers for
        // them: one sets the mark, this one tells the window. DocumentStateChanged is not in the
        // list, so the post does not set itself off again.
        m_observers.push_back(center.addObserver(name, this, [this](const Notification& notification) {
            if (notification.concerns(this))
                NotificationCenter::defaultCenter().post(Notifications::DocumentStateChanged, QVariant(), this);
        }));
    }
}
