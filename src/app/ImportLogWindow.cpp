/*
 * Shows an import log as read-only text in a dialog, with showFor() either putting new text into
 * the log window already found among the given window's children or making one that deletes itself
 * on close.
 */
#include "ImportLogWindow.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ImportLogWindow::ImportLogWindow(const QString& log, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportLogWindow"));
    // Qt's "[*]" marks where a window title shows unsaved changes; it is taken out of a copy, so
    // "Plan[*]" gives "Import Log – Plan".
    setWindowTitle(parent && !parent->windowTitle().isEmpty()
                       ? tr("Import Log – %1").arg(QString(parent->windowTitle()).remove(QStringLiteral("[*]")))
                       : tr("Import Log"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Lines are kept whole: a path or a reason reads better scrolled than broken.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(log);
    layout->addWidget(m_text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 360);
}

QString ImportLogWindow::log() const
{
    return m_text->toPlainText();
}

ImportLogWindow* ImportLogWindow::showFor(QWidget* window, const QString& log)
{
    // With no window there is nothing to search, so each such call makes a separate log window
    // without a parent.
    ImportLogWindow* shown = window ? window->findChild<ImportLogWindow*>() : nullptr;
    if (!shown) {
        shown = new ImportLogWindow(log, window);
        shown->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        shown->m_text->setPlainText(log);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}
