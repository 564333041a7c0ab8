#pragma once

#include <QMenu>
#include <QPointer>
#include <QStringList>

class DocumentController;
class TemplatePreferencesWindowController;

// File > New From Template: one item per template, rebuilt each time the
// menu opens, then the item that shows the templates window. While that
// window is shown no item is enabled.
class SubMenuNewFromTemplate : public QMenu {
    Q_OBJECT

public:
    // `window` is the document window whose menu bar holds the submenu.
    SubMenuNewFromTemplate(DocumentController* controller, QWidget* window);

    // The template file names behind the items, as last listed.
    const QStringList& templates() const { return m_templates; }
    void settingsTemplates();
    // Opens the template of the item at `index` as a new untitled document.
    void selectTemplate(int index);
    // Shows the templates window (one for the application).
    void templatePreferences();
    static TemplatePreferencesWindowController* templatePreferencesWindowController();

private:
    DocumentController* m_controller;
    QPointer<QWidget> m_window;
    QStringList m_templates;
};
