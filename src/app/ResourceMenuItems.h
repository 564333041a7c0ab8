#pragma once

#include "CommandState.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <vector>

class CVDocument;
class QMenu;
class QObject;

// The resource items of every drop-down that assigns people: the toolbar's
// Resources, the Editor's Assigned Resource and the quick actions'
// Assignments. One item per resource in title order, its id in `data()`,
// its name as a menu shows it (the whole name in a plain-text tooltip), its
// mark (held by all, some or none of the selection) and enabling from the
// window's command state.
namespace ResourceMenuItems {

// What choosing an item does, with the mark the user saw.
using Choose = std::function<void(qint64 resourceID, CommandState::Mark shown)>;
// A picture per mark; without one, a mixed mark gets a dash and the others none.
using MarkIcon = std::function<QIcon(CommandState::Mark mark)>;

// Adds the items to `menu` and answers their ids in order. A choice is
// passed on only while the document still holds that resource and has a
// selection; otherwise it does nothing.
std::vector<qint64> fill(QMenu& menu, CVDocument* document, const CommandState& state, QObject* context,
                         Choose choose, const MarkIcon& icon = {});

// A name shown whole, as written, even when it looks like markup.
QString toolTip(const QString& name);

} // namespace ResourceMenuItems
