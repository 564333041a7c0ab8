#pragma once

#include "Color.h"

#include <QString>

#include <optional>

class TaskProtocolMTG;

// Texts and the bar colour that the views show for an item (task, group or
// milestone). Nothing is kept: every call reads the item, its project and
// the document's settings. Lists join their entries with "; ", and a list
// without entries is the empty text.
namespace TaskHelper {

// The titles of the item's resources in natural order ("Crew 2" before
// "Crew 10"; case-sensitive, no locale). Resources that no longer exist and
// empty titles are left out.
QString resourcesStringWithTask(const TaskProtocolMTG& item);

// The item's assignment texts (resource title and assignment note), in plain
// case-sensitive text order.
QString assignedResourcesWithTask(const TaskProtocolMTG& item);

// The successors ("12; 15SS; 18FF +1d") and the predecessors of the item,
// by the id of the item at the other end: the id, the link type unless it is
// finish-to-start, and the lag as a duration unless it is 0 (a lag gets a
// "+", a lead shows the formatter's negative duration).
QString dependenciesStringWithTask(const TaskProtocolMTG& item);
QString prerequisitesStringWithTask(const TaskProtocolMTG& item);

// "Not started" at 0, "In progress" between 0 and 100, "Completed" at 100,
// the empty text for anything else.
QString compliteString(double percent);

// A number as the model's texts write it whatever the locale: a space
// between thousands, a full stop before at most three decimals, no trailing
// zeros ("1 250", "12.345", "0.25").
QString decimalText(double value);

// The fill of the item's bar: its own colour, unless it still has the
// default task colour and is assigned to resources with colours of their
// own; then the colour of the last such resource in the item's resource
// order.
std::optional<Color> getTaskColorWithTask(const TaskProtocolMTG& item);

} // namespace TaskHelper
