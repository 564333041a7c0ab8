/*
 * Turns requests for a new, copied, template-based or existing document into a CVDocument in a
 * window, asking the user through replaceable prompts on the way. A document that loads ends in
 * show(), which gives it to a new window and lists that window in m_windows. The list is the
 * shared state: it decides which untitled names are taken, which paths are already open and what
 * closeAll() must close, and a window leaves it when destroyed. The recent files live in QSettings
 * instead, read and written back on each change.
 */
#include "DocumentController.h"

#include "DocumentCopies.h"

#include "ApplicationInfo.h"
#include "GanttSplitViewController.h"
#include "OutlineViewHideableOutline.h"
#include "TemplateManager.h"

#include "BaselineDeletePrompt.h"
#include "CVDocument.h"
#include "CVDocumentController.h"
#include "CVZDocument.h"
#include "ImportLogWindow.h"
#include "MainWindowController.h"
#include "XMLProjectDocument.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString RecentKey = QStringLiteral("RecentDocuments");

// The dialog adds the extension to a name typed without it, so the file the
// command will write is the one checked for: an existing file is replaced
// only when the user says so, an existing package opens as a folder.
QString askSavePath(QFileDialog& dialog, const QString& extension)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // value(0) gives an empty string for an empty list, so cancelling and choosing nothing look
    // the same to the callers.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

DocumentPrompts::SaveChoice DocumentPrompts::askToSave(QWidget* window, const QString& documentName)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    QObject::tr("Do you want to save the changes made to the document “%1”?").arg(documentName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setInformativeText(QObject::tr("Your changes will be lost if you don’t save them."));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    // Escape and the close button end here as well, so a question left unanswered never discards
    // changes.
    default:
        return SaveChoice::Cancel;
    }
}

bool DocumentPrompts::confirmRevert(QWidget* window, const QString& documentName)
{
    // Cancel is the default button, so pressing Enter by reflex keeps the changes; anything but
    // Yes counts as a refusal.
    return QMessageBox::question(window, QApplication::applicationDisplayName(),
                                 QObject::tr("Revert “%1” to the last saved version? Your current changes will be "
                                             "lost.").arg(documentName),
                                 QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Yes;
}

QString DocumentPrompts::openPath(QWidget* window)
{
    // A package is a folder: the dialog lets the user pick it or a file in it.
    return QFileDialog::getOpenFileName(
        window, QObject::tr("Open"), QString(),
        QObject::tr("Projects (*.cvpx *.cvpz *.xml Project.cbin);;Microsoft Project XML (*.xml)"));
}

QString DocumentPrompts::savePath(QWidget* window, const QString& suggestedName)
{
    // The dialog starts in the home folder with the name filled in: “Plan” is offered as
    // Plan.cvpx.
    QFileDialog dialog(window, QObject::tr("Save As"), QDir::home().filePath(suggestedName + QStringLiteral(".cvpx")),
                       QObject::tr("Projects (*.cvpx)"));
    return askSavePath(dialog, CVDocument::mainExtension());
}

QString DocumentPrompts::unzipPath(QWidget* window, const QString& suggestedName)
{
    QFileDialog dialog(window, QObject::tr("Unzip file..."),
                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, QObject::tr("Unzip"));
    dialog.setNameFilter(QObject::tr("Projects (*.cvpx)"));
    // A bare name is taken within the folder the dialog already shows, here the desktop.
    dialog.selectFile(suggestedName + QStringLiteral(".cvpx"));
    return askSavePath(dialog, CVDocument::mainExtension());
}

void DocumentPrompts::showError(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, QApplication::applicationDisplayName(), message);
}

bool DocumentPrompts::confirmDeleteBaseline(QWidget* window, const QString& name)
{
    return BaselineDeletePrompt::confirm(window, name);
}

QString DocumentPrompts::exportPath(QWidget* window, const QString& suggestedPath, const QString& nameFilter,
                                    const QString& extension)
{
    QFileDialog dialog(window, QObject::tr("Export file"), suggestedPath, nameFilter);
    return askSavePath(dialog, extension);
}

namespace {

// A Yes/No question about replacing files, No by default. It stands over its
// window only, so the window can be closed from another one while it waits:
// the box then goes with it, and the answer is No.
bool askToReplace(QWidget* window, const QString& question, const QString& detail)
{
    // exec() runs an event loop of its own, in which the window may be destroyed and take the box,
    // its child, with it. That needs a box on the heap, since one on the stack would be destroyed
    // a second time on return, and a guarded pointer that turns null when it happens.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                                question, QMessageBox::Yes | QMessageBox::No, window);
    box->setInformativeText(detail);
    box->setDefaultButton(QMessageBox::No);
    box->setWindowModality(Qt::WindowModal);
    const int answer = box->exec();
    // Null means the box went with its window. The value exec() returned is then ignored.
    if (!box)
        return false;
    // The box outlived its question and would otherwise stay a child of the window until that
    // closes, one more for each question asked.
    delete box;
    return answer == QMessageBox::Yes;
}

} // namespace

bool DocumentPrompts::confirmReplace(QWidget* window, const QString& path)
{
    return askToReplace(
        window, QObject::tr("“%1” already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
        QObject::tr("The file in “%1” is replaced by the export.").arg(QFileInfo(path).absolutePath()));
}

bool DocumentPrompts::confirmReplaceSiblings(QWidget* window, const QStringList& paths)
{
    // One file gets the plain question that names it; the wording below is for several. The list
    // must not be empty, as front() is read in both cases.
    if (paths.size() == 1)
        return confirmReplace(window, paths.front());
    QStringList names;
    for (const QString& path : paths)
        names.append(QStringLiteral("“%1”").arg(QFileInfo(path).fileName()));
    // tr() puts the count in %n and picks the plural form, then arg() fills in the folder. The
    // folder comes from the first path, so the paths are expected to share it. For a-1.png and
    // a-2.png the question speaks of 2 images and the detail lists both names.
    return askToReplace(window,
                        QObject::tr("The export would replace %n existing images in “%1”. Do you want to replace "
                                    "them?",
                                    nullptr, int(paths.size()))
                            .arg(QFileInfo(paths.front()).absolutePath()),
                        names.join(QStringLiteral(", ")));
}

bool DocumentPrompts::confirmReplaceTemplate(QWidget* window, const QString& name)
{
    return askToReplace(window, QObject::tr("A template named “%1” already exists. Do you want to replace it?").arg(name),
                        QObject::tr("The template “%1” is replaced by this document.")
                            .arg(name + QStringLiteral(".") + CVDocument::mainExtension()));
}

void DocumentPrompts::showExportNotes(QWidget* window, const QStringList& notes)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                    QObject::tr("The plan is exported. Some values did not fit the Microsoft Project format and "
                                "are changed in the file."),
                    QMessageBox::Ok, window);
    // One note per line, in the order given.
    box.setInformativeText(notes.join(u'\n'));
    box.exec();
}

void DocumentPrompts::showImportFailure(QWidget* window, const QString& message, const QString& log)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), message, QMessageBox::Ok, window);
    // The log sits behind the box's details button, so the reason is read first.
    box.setDetailedText(log);
    box.exec();
}

void DocumentPrompts::showImportLog(QWidget* window, const QString& log)
{
    ImportLogWindow::showFor(window, log);
}

DocumentController::DocumentController(QObject* parent)
    : QObject(parent)
    , m_prompts(std::make_unique<DocumentPrompts>())
{
}

DocumentController::~DocumentController()
{
    // Windows still open go without asking (the application is ending).
    const std::vector<MainWindowController*> open = m_windows;
    // Emptied before the deletes, because destroying a window runs the handler set in show(),
    // which erases from m_windows. The loop walks a copy, so that erasing cannot disturb it.
    m_windows.clear();
    for (MainWindowController* window : open)
        delete window;
}

// Takes over the document and passes it on to the window. The raw pointer returned stays valid
// only until the window is destroyed.
MainWindowController* DocumentController::show(std::unique_ptr<CVDocument> document)
{
    auto* window = new MainWindowController(std::move(document), this);
    m_windows.push_back(window);
    // The handler compares the pointer and never follows it: by the time destroyed() is emitted
    // the window's own part is already gone. With this controller as context, the connection ends
    // when the controller does.
    connect(window, &QObject::destroyed, this, [this, window] { std::erase(m_windows, window); });
    window->show();
    return window;
}

// Tries “Untitled”, then “Untitled 2”, “Untitled 3” and so on, until no open window shows that
// name. With “Untitled” and “Untitled 2” open, number goes from 1 to 2, which is taken, then to 3,
// which is returned. A name is free again once its window has closed.
QString DocumentController::untitledName() const
{
    // Each untitled document gets a name of its own.
    int number = 1;
    QString name = tr("Untitled");
    auto taken = [this](const QString& candidate) {
        return std::any_of(m_windows.begin(), m_windows.end(),
                           [&](MainWindowController* w) { return w->document()->displayName() == candidate; });
    };
    while (taken(name))
        name = tr("Untitled %1").arg(++number);
    return name;
}

MainWindowController* DocumentController::newDocument()
{
    return show(CVDocument::newDocument(untitledName()));
}

MainWindowController* DocumentController::duplicateDocument(const CVDocument& source)
{
    std::unique_ptr<CVDocument> copy = DocumentCopies::copyDocument(source);
    // Runs while the source is at hand, since the copy is filled from it before it is shown under
    // its new name, such as “Plan copy”.
    copy->takeMissingMembers(source);
    copy->setDisplayName(tr("%1 copy").arg(source.displayName()));
    return show(std::move(copy));
}

MainWindowController* DocumentController::openTemplate(const QString& fileName)
{
    QString error;
    std::unique_ptr<CVDocument> document = ApplicationInfo::shared().templateManager().openTemplate(fileName, &error);
    if (!document) {
        // The reason given by the template store comes first; the general message covers a failure
        // that left no reason. There is no window yet to put the box over.
        m_prompts->showError(nullptr, error.isEmpty() ? tr("The template “%1” could not be opened.").arg(fileName)
                                                      : error);
        return nullptr;
    }
    MainWindowController* window = show(std::move(document));
    // The outline belongs to the window, so the columns can be fitted only after show() has made
    // it.
    OutlineViewHideableOutline* outline = window->ganttSplitView()->outline();
    for (int column = 0; column < outline->model()->columnCount(); ++column)
        outline->sizeToFitColumn(column, true);
    return window;
}

// Both sides are made absolute before they are compared, so a relative path finds the window
// opened with the full one. Documents without a file never match. Returns null when no window
// shows the path.
MainWindowController* DocumentController::windowForPath(const QString& path) const
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (MainWindowController* window : m_windows)
        if (!window->document()->fileURL().isEmpty()
            && QFileInfo(window->document()->fileURL()).absoluteFilePath() == wanted)
            return window;
    return nullptr;
}

MainWindowController* DocumentController::openDocument(const QString& given)
{
    // Made absolute first, so that cutting off the member name below leaves the full path of the
    // package folder.
    QString path = QFileInfo(given).absoluteFilePath();
    // A member picked inside a package stands for its package.
    if (QFileInfo(path).fileName() == CVDocument::ProjectMember)
        path = QFileInfo(path).absolutePath();
    // Asked before anything is read, so a file already open is not loaded into a second window and
    // its unsaved changes stay in view.
    if (MainWindowController* open = windowForPath(path)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    QString error;
    std::unique_ptr<CVDocument> document;
    if (!QFileInfo::exists(path)) {
        error = tr("The file “%1” does not exist.").arg(QFileInfo(path).fileName());
    } else {
        // A case that fails leaves document null and breaks out to the shared message below; a
        // case that has already told the user, or was cancelled, returns at once.
        switch (CVDocumentController::documentClassForPath(path)) {
        case CVDocumentController::DocumentClass::CVDocument:
            document = CVDocument::open(path, &error);
            break;
        case CVDocumentController::DocumentClass::CVZDocument: {
            // A zipped package is unpacked where the user says and opens
            // from there; cancelling opens nothing and is no error.
            QString unpackTo = m_prompts->unzipPath(nullptr, QFileInfo(path).completeBaseName());
            if (unpackTo.isEmpty())
                return nullptr;
            // A prompt may return a name without the extension, so it is added here. Case is
            // ignored, so a name already ending in it in capitals does not get it twice.
            const QString extension = QStringLiteral(".") + CVDocument::mainExtension();
            if (!unpackTo.endsWith(extension, Qt::CaseInsensitive))
                unpackTo += extension;
            // Must follow the step above, as only the finished name can match the path of an open
            // window.
            if (MainWindowController* open = windowForPath(unpackTo)) {
                m_prompts->showError(open, tr("“%1” is open; close it before unpacking over it.")
                                               .arg(QFileInfo(unpackTo).fileName()));
                return nullptr;
            }
            document = CVZDocument::addProjectFromURL(path, unpackTo, &error);
            break;
        }
        case CVDocumentController::DocumentClass::XMLProjectDocument: {
            // The file becomes a new untitled plan; it is never written back.
            XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, untitledName());
            if (!imported.document) {
                // A file that could not be read has no log to show.
                error = imported.error;
                // Leaves the switch with error set and no document, so the plain error box below
                // reports it.
                if (imported.log.isEmpty())
                    break;
                m_prompts->showImportFailure(nullptr, imported.error, imported.log);
                return nullptr;
            }
            // This case returns before the shared code below, so it notes the file itself, under
            // the path of the file that was imported.
            noteRecentDocument(path);
            MainWindowController* window = show(std::move(imported.document));
            // What the import had to change or leave out is shown at once.
            if (imported.mended)
                m_prompts->showImportLog(window, window->document()->logImport());
            return window;
        }
        }
    }
    if (!document) {
        // A loader may fail without giving a reason, and an empty box would tell the user nothing.
        if (error.isEmpty())
            error = tr("The document “%1” could not be opened.").arg(QFileInfo(path).fileName());
        m_prompts->showError(nullptr, error);
        return nullptr;
    }
    // Takes the document's own path rather than the one asked for, as the two can differ for a
    // zipped package. It must come before show(), since the move leaves document empty.
    if (!document->fileURL().isEmpty())
        noteRecentDocument(document->fileURL());
    return show(std::move(document));
}

bool DocumentController::openAtStartUp(const QStringList& files)
{
    if (files.isEmpty())
        return newDocument() != nullptr;
    // A file that fails has its message shown by openDocument() and the loop goes on, so one bad
    // file among three still leaves the other two open and the result true.
    for (const QString& file : files)
        openDocument(file);
    return !m_windows.empty();
}

MainWindowController* DocumentController::openWithDialog(QWidget* parent)
{
    const QString path = m_prompts->openPath(parent);
    return path.isEmpty() ? nullptr : openDocument(path);
}

bool DocumentController::closeAll()
{
    // A copy, because a window destroyed while closing erases itself from m_windows, which would
    // break a loop over the list itself.
    const std::vector<MainWindowController*> open = m_windows;
    // The first window that refuses ends the loop. Those closed before it stay closed.
    for (MainWindowController* window : open)
        if (!window->close())
            return false;
    return true;
}

void DocumentController::quit()
{
    // One refusal keeps the application running.
    if (closeAll())
        QApplication::quit();
}

// Newest first, and empty when nothing has been stored.
QStringList DocumentController::recentDocuments() const
{
    return QSettings().value(RecentKey).toStringList();
}

// Puts the path at the front and removes its older entry, so a file appears once however often it
// is opened. With 10 entries stored, a new path makes 11 and the last is dropped; a path already
// among them only moves up and none is lost.
void DocumentController::noteRecentDocument(const QString& path)
{
    QStringList recent = recentDocuments();
    // Made absolute so that one file written in two ways is found by removeAll() and does not
    // depend on the current folder later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > MaxRecentDocuments)
        recent.removeLast();
    QSettings().setValue(RecentKey, recent);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    QSettings().remove(RecentKey);
    emit recentDocumentsChanged();
}
