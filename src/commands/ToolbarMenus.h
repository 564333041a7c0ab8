#pragma once

#include "CommandState.h"

#include <QString>
#include <QtGlobal>

class DocumentIdentity;

// What the toolbar's drop-down menus stand for, apart from any widget.
namespace ToolbarMenus {

// The link-type menu lists start-to-start, start-to-finish, finish-to-start,
// finish-to-finish: the link type posted for the item at `position`, 0
// (finish-to-start) for a position outside the menu.
int linkTypeAtPosition(int position);
// The title of the link-type item at `position` ("Start ⟶ Start" ...),
// empty outside the menu.
QString linkTypeTitle(int position);
constexpr int LinkTypeCount = 4;
// The window's command that links the selection with a link type.
Command connectCommand(int linkType);

// Choosing a resource in an assignment menu: a resource every assignable
// selected item holds is taken off them, otherwise given to them; posted
// for `document` with the resource id, then "TTAssigned" with the same id.
void toggleAssignment(const DocumentIdentity* document, qint64 resourceID, CommandState::Mark shown);

} // namespace ToolbarMenus
