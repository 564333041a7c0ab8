#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class DocumentController;
class MainWindowController;
class TemplateManager;
class TemplateNameWindowController;
class QWidget;

// The template store's operations that ask the user for a name in a sheet
// and show the store's failures. The store is the application's
// (ApplicationInfo); documents open through `controller`.
class TemplateCommands {
public:
    // File > Save as Template…: asks for a name (the document's own to
    // start with) on the document's window. An untitled document replaces
    // an existing template of that name when the user says so and no window
    // has it open; a document with a file is never copied over one.
    static void saveTemplate(DocumentController& controller, MainWindowController* window);
    // Asks for a new name of the template `name` on `window` and renames it.
    // Refused, like moving to the trash, while a window has it open.
    static void renameTemplate(DocumentController& controller, const QString& name, QWidget* window);
    // Asks for the name of a copy of the template `name` (the first free
    // one of "name", "name 1", … to start with), copies it, opens the copy
    // and then calls `opened`.
    static void edit_a_CopyTemplate(DocumentController& controller, const QString& name, QWidget* window,
                                    std::function<void()> opened);
    // Opens the template file itself as a document.
    static void editTemplate(DocumentController& controller, const QString& name);
    static void moveToTrashTemplate(DocumentController& controller, const QString& name, QWidget* window);
    // Opens the template folder in the desktop's file manager.
    static void showTemplateFolder(DocumentController& controller, QWidget* window);

    // The sheet the last naming operation opened, while it is open.
    static TemplateNameWindowController* templateNameWindowController();

private:
    static TemplateManager& store();
    static void keepSheet(TemplateNameWindowController* sheet);
};
