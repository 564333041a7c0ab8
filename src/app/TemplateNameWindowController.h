#pragma once

#include <QDialog>

#include <functional>

class TemplateNameViewController;

// The window-modal dialog in which a template's name is asked. It closes
// itself when it ends and then deletes itself.
class TemplateNameWindowController : public QDialog {
    Q_OBJECT

public:
    // Called with the field's text when the sheet ended with OK.
    using Completion = std::function<void(const QString& text)>;

    // Opens the sheet on `window` with `name` in its field; returns at once.
    static TemplateNameWindowController* beginSheet(QWidget* window, const QString& name, Completion onOK);

    TemplateNameViewController* viewController() const { return m_viewController; }

private:
    TemplateNameWindowController(QWidget* window, Completion onOK);

    TemplateNameViewController* m_viewController;
    Completion m_onOK;
};
