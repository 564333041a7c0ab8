#pragma once

#include <QString>

class QWidget;

// The question asked before a stored baseline is deleted, the same from the
// Project menu and from the view inspector: deleting cannot be undone.
namespace BaselineDeletePrompt {

QString question(const QString& name);
// Asks on `parent`'s window; true only when the user chose Delete.
bool confirm(QWidget* parent, const QString& name);

} // namespace BaselineDeletePrompt
