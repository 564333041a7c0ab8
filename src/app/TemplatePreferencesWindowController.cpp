/*
 * Puts the templates view in a dialog with an even margin, and closes the dialog once the view
 * reports that a copy was opened.
 */
#include "TemplatePreferencesWindowController.h"

#include "TemplatePreferencesViewController.h"

#include <QVBoxLayout>

TemplatePreferencesWindowController::TemplatePreferencesWindowController(DocumentController* controller,
                                                                         QWidget* parent)
    : QDialog(parent)
    , m_viewController(new TemplatePreferencesViewController(controller, this))
{
    setObjectName(QStringLiteral("TemplatePreferencesWindowController"));
    setWindowTitle(tr("Templates Preferences"));
    // Closing destroys the dialog and its child view, so a pointer kept elsewhere is no longer
    // valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_viewController);
    resize(380, 320);
    connect(m_viewController, &TemplatePreferencesViewController::copyOpened, this, &QWidget::close);
}
