#pragma once

#include "Color.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class ProjectDocument;
class TaskProtocolMTG;

// The quick actions' edits of the selected items: each is one undo step,
// and one that would change nothing records none.
namespace TouchBarEdits {

// Announced after a recolour and after an assignment is taken off; nothing
// listens to them, they are posted all the same.
inline const QString TTColor = QStringLiteral("TTColor");
inline const QString TTDeleteResource = QStringLiteral("TTDeleteResource");

// Gives the colour to every listed item the plan holds that has another
// one, all in one step. Answers whether any item changed.
bool recolor(ProjectDocument& document, const std::vector<qint64>& ids, const Color& color);

// Assigns the resource to the item, or takes it off, as one step. Nothing
// happens without the item or the resource, or when the item already
// stands so. Answers whether the item changed.
bool setAssigned(ProjectDocument& document, qint64 itemID, qint64 resourceID, bool assigned);

// Each kind of item takes a resource its own way; the common interface has
// no such call.
void assignResource(TaskProtocolMTG& item, qint64 resourceID);

} // namespace TouchBarEdits
