#include "TemplateCommands.h"

#include "ApplicationInfo.h"
#include "CVDocument.h"
#include "DesktopLinks.h"
#include "DocumentController.h"
#include "MainWindowController.h"
#include "TemplateManager.h"
#include "TemplateNameWindowController.h"
#include "WorkWithFileSystem.h"

#include <QFileInfo>
#include <QUrl>

namespace {

QPointer<TemplateNameWindowController> lastSheet;

// The first of "name", "name 1", "name 2", … that no template has.
QString freeName(const TemplateManager& store, QString name)
{
    while (store.hasTemplate(name))
        name = WorkWithFileSystem::newNameToFile(name);
    return name;
}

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

void TemplateCommands::saveTemplate(DocumentController& controller, MainWindowController* window)
{
    if (!window)
        return;
    const QString name = QFileInfo(window->document()->displayName()).completeBaseName();
    QPointer<MainWindowController> guarded(window);
    keepSheet(TemplateNameWindowController::beginSheet(window, name, [&controller, guarded](const QString& text) {
        if (!guarded)
            return;
        TemplateManager& templates = store();
        const bool replace = templates.hasTemplate(text);
        if (replace && !controller.prompts().confirmReplaceTemplate(guarded, text))
            return;
        QString error;
        if (!templates.saveTemplate(*guarded->document(), text, &error, replace))
            controller.prompts().showError(guarded, error);
        guarded->refreshState();
    }));
}

void TemplateCommands::renameTemplate(DocumentController& controller, const QString& name, QWidget* window)
{
    QPointer<QWidget> guarded(window);
    keepSheet(TemplateNameWindowController::beginSheet(window, name, [&controller, name, guarded](const QString& text) {
        QString error;
        if (!store().renameTemplate(name, text, &error))
            controller.prompts().showError(guarded, error);
    }));
}

void TemplateCommands::edit_a_CopyTemplate(DocumentController& controller, const QString& name, QWidget* window,
                                           std::function<void()> opened)
{
    QPointer<QWidget> guarded(window);
    const QString proposed = freeName(store(), name);
    keepSheet(TemplateNameWindowController::beginSheet(
        window, proposed, [&controller, name, guarded, opened = std::move(opened)](const QString& text) {
            TemplateManager& templates = store();
            QString used;
            QString error;
            if (!templates.copyTemplate(name, text, &used, &error)) {
                controller.prompts().showError(guarded, error);
                return;
            }
            if (controller.openDocument(templates.templatePath(used)) && opened)
                opened();
        }));
}

void TemplateCommands::editTemplate(DocumentController& controller, const QString& name)
{
    controller.openDocument(store().templatePath(name));
}

void TemplateCommands::moveToTrashTemplate(DocumentController& controller, const QString& name, QWidget* window)
{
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
