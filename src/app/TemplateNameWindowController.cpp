/*
 * Runs the name sheet from opening to answer. A button's `ended` goes to done(), which closes the
 * dialog and emits `finished`, and only there is the completion called, with the field's text.
 * Escape ends with 0 and so leaves the completion uncalled.
 */
#include "TemplateNameWindowController.h"

#include "TemplateNameViewController.h"

#include <QLineEdit>
#include <QVBoxLayout>

TemplateNameWindowController::TemplateNameWindowController(QWidget* window, Completion onOK)
    : QDialog(window)
    , m_viewController(new TemplateNameViewController(this))
    , m_onOK(std::move(onOK))
{
    setObjectName(QStringLiteral("TemplateNameWindowController"));
    setWindowTitle(tr("Template"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewController);
    // The deletion is deferred, so the field can still be read in the `finished` handler. Callers
    // should keep the returned sheet in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_viewController, &TemplateNameViewController::ended, this, [this](int response) { done(response); });
    connect(this, &QDialog::finished, this, [this](int response) {
        // The completion may open further windows; the sheet is gone first.
        if (response == 1 && m_onOK)
            m_onOK(m_viewController->textFieldFilename()->text());
    });
}

TemplateNameWindowController* TemplateNameWindowController::beginSheet(QWidget* window, const QString& name,
                                                                       Completion onOK)
{
    auto* sheet = new TemplateNameWindowController(window, std::move(onOK));
    // The selected text lets the user's first keystroke replace the suggestion.
    sheet->m_viewController->textFieldFilename()->setText(name);
    sheet->m_viewController->textFieldFilename()->selectAll();
    // open() is window-modal and returns at once.
    sheet->open();
    return sheet;
}
