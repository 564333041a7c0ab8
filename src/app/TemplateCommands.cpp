/*
 * Carries out the commands on stored templates and shows their failures through the controller's
 * prompts. Save, rename and copy only open a name sheet and return; the store is changed later, in
 * the completion that runs after OK. The completions therefore test the state again at that
 * moment, and hold the window in a QPointer because it may have closed meanwhile. They hold the
 * controller by reference, so it must outlive the sheet.
 */
#include "TemplateCommands.h"

#include "ApplicationInfo.h"
#include "CVDocument.h"
#include "DesktopLinks.h"
#include "DocumentController.h"
#include "MainWindowController.h"
#include "TemplateManager.h"
#include "TemplateNameWindowController.h"
#include "WorkWithFileSystem.h"

#include <QUrl>

namespace {

// Turns null by itself when the sheet is deleted. A later naming command overwrites it without
// closing the earlier sheet.
QPointer<TemplateNameWindowController> lastSheet;

// The first of "name", "name 1", "name 2", … that no template has.
QString freeName(const TemplateManager& store, QString name)
{
    // Each round feeds the last candidate back in, so with "Plan" and "Plan 1" taken the result is
    // "Plan 2".
    while (store.hasTemplate(name))
        name = WorkWithFileSystem::newNameToFile(name);
    return name;
}

// Whether a window has the template `name` open as its file, which is then
// said with `message`: replaced, renamed or trashed under it, the window
// would save into a package that is gone or someone else's.
bool refusedWhileOpen(DocumentController& controller, const TemplateManager& store, const QString& name,
                      QWidget* window, const char* message)
{
    if (!controller.windowForPath(store.templatePath(name)))
        return false;
    // The messages are marked for translation under the context "QObject", and QObject::tr looks
    // them up there; another context would leave them untranslated.
    controller.prompts().showError(window, QObject::tr(message).arg(name));
    return true;
}

const char* const OpenWhenReplaced =
    QT_TRANSLATE_NOOP("QObject", "The template “%1” is open in another window; close it first to replace it.");
const char* const OpenWhenRenamed =
    QT_TRANSLATE_NOOP("QObject", "The template “%1” is open in a window; close it first to rename it.");
const char* const OpenWhenTrashed =
    QT_TRANSLATE_NOOP("QObject", "The template “%1” is open in a window; close it first to move it to the Trash.");

} // namespace

TemplateManager& TemplateCommands::store()
{
    return ApplicationInfo::shared().templateManager();
}

void TemplateCommands::keepSheet(TemplateNameWindowController* sheet)
{
    lastSheet = sheet;
}

TemplateNameWindowController* TemplateCommands::templateNameWindowController()
{
    return lastSheet.data();
}

// Does nothing without a window. The name is the sheet's first suggestion only; the completion
// works with the text the user confirmed.
void TemplateCommands::saveTemplate(DocumentController& controller, MainWindowController* window)
{
    if (!window)
        return;
    // The display name has no extension; a dot in it belongs to the name.
    const QString name = window->document()->displayName();
    QPointer<MainWindowController> guarded(window);
    keepSheet(TemplateNameWindowController::beginSheet(window, name, [&controller, guarded](const QString& text) {
        if (!guarded || text.isEmpty())
            return;
        TemplateManager& templates = store();
        // Only an untitled document may go over a template; the copy of a
        // document with a file is refused by the store with its message.
        const bool replace = guarded->document()->fileURL().isEmpty() && templates.hasTemplate(text);
        // The open check comes before the question, so the user is not asked to confirm a
        // replacement that would then be refused. For an untitled document and an existing "Plan",
        // a free "Plan" leads to the question and a yes saves with `replace` true. A new name
        // skips both tests.
        if (replace
            && (refusedWhileOpen(controller, templates, text, guarded, OpenWhenReplaced)
                || !controller.prompts().confirmReplaceTemplate(guarded, text)))
            return;
        QString error;
        if (!templates.saveTemplate(*guarded->document(), text, &error, replace))
            controller.prompts().showError(guarded, error);
        // Reached after a failed save as well as a good one; only the early returns skip it.
        guarded->refreshState();
    }));
}

void TemplateCommands::renameTemplate(DocumentController& controller, const QString& name, QWidget* window)
{
    // Refused before the sheet opens, so that nobody types a name in vain. The completion repeats
    // the test.
    if (refusedWhileOpen(controller, store(), name, window, OpenWhenRenamed))
        return;
    QPointer<QWidget> guarded(window);
    keepSheet(TemplateNameWindowController::beginSheet(window, name, [&controller, name, guarded](const QString& text) {
        // It may have been opened while the sheet was up.
        if (name.isEmpty() || text.isEmpty() || refusedWhileOpen(controller, store(), name, guarded, OpenWhenRenamed))
            return;
        QString error;
        if (!store().renameTemplate(name, text, &error))
            controller.prompts().showError(guarded, error);
    }));
}

void TemplateCommands::edit_a_CopyTemplate(DocumentController& controller, const QString& name, QWidget* window,
                                           std::function<void()> opened)
{
    QPointer<QWidget> guarded(window);
    // Only a proposal: the user may change it, and another template may take the name while the
    // sheet is up.
    const QString proposed = freeName(store(), name);
    keepSheet(TemplateNameWindowController::beginSheet(
        window, proposed, [&controller, name, guarded, opened = std::move(opened)](const QString& text) {
            if (text.isEmpty())
                return;
            TemplateManager& templates = store();
            QString used;
            QString error;
            if (!templates.copyTemplate(name, text, &used, &error)) {
                controller.prompts().showError(guarded, error);
                return;
            }
            // The copy is opened under the name the store reports in `used`, not under the typed
            // text. If opening fails `opened` is not called, but the copy stays in the store.
            if (controller.openDocument(templates.templatePath(used)) && opened)
                opened();
        }));
}

void TemplateCommands::editTemplate(DocumentController& controller, const QString& name)
{
    // Built-in templates are not filtered here; the templates list does that before it calls.
    controller.openDocument(store().templatePath(name));
}

// No sheet is involved, so one open check directly before the store call is enough.
void TemplateCommands::moveToTrashTemplate(DocumentController& controller, const QString& name, QWidget* window)
{
    if (refusedWhileOpen(controller, store(), name, window, OpenWhenTrashed))
        return;
    QString error;
    if (!store().moveToTrashTemplate(name, &error))
        controller.prompts().showError(window, error);
}

void TemplateCommands::showTemplateFolder(DocumentController& controller, QWidget* window)
{
    const QString folder = store().urlTemplateDirectory();
    if (!DesktopLinks::open(QUrl::fromLocalFile(folder)))
        controller.prompts().showError(
            window, QObject::tr("The template folder “%1” could not be shown; no file manager answered.").arg(folder));
}
