/*
 * Asks in a modal message box whether a baseline may be deleted and reports the answer; the
 * deleting is left to the caller.
 */
#include "BaselineDeletePrompt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace BaselineDeletePrompt {

QString question(const QString& name)
{
    return QCoreApplication::translate("BaselineDeletePrompt", "Delete the baseline “%1”?").arg(name);
}

bool confirm(QWidget* parent, const QString& name)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("BaselineDeletePrompt", "Delete Baseline"),
                    question(name), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("deleteBaselinePrompt"));
    box.setInformativeText(
        QCoreApplication::translate("BaselineDeletePrompt", "The stored baseline is removed from the document. "
                                                            "This cannot be undone."));
    QPushButton* remove = box.addButton(QCoreApplication::translate("BaselineDeletePrompt", "Delete"),
                                        QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter and Escape both lead to Cancel, so a stray key deletes nothing.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Compares the button itself, as exec()'s result isn't a standard button for one added with
    // its own text.
    return box.clickedButton() == remove;
}

} // namespace BaselineDeletePrompt
