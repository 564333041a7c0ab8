#pragma once

#include <QDialog>

class DocumentController;
class TemplatePreferencesViewController;

// The templates window: the list of templates and their commands. It
// closes once Edit a Copy has opened its copy.
class TemplatePreferencesWindowController : public QDialog {
    Q_OBJECT

public:
    TemplatePreferencesWindowController(DocumentController* controller, QWidget* parent = nullptr);

    TemplatePreferencesViewController* viewController() const { return m_viewController; }

private:
    TemplatePreferencesViewController* m_viewController;
};
