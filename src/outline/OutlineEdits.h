#pragma once

#include "PastedTitles.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

class ProjectDocument;
class ProjectSettings;
class TaskProtocolMTG;

// The edits the outline's cells make, apart from any widget: each reads the
// text the user typed, changes the item through the model's editing setters
// when the value differs, and is one undo step (or none when nothing
// changed). A text that cannot be read changes nothing and answers the
// reader's error; an accepted edit answers no error.
namespace OutlineEdits {

// Titles are limited to this many UTF-16 units.
inline constexpr int MaxTitleLength = PastedTitles::MaxTitleLength;

// Working seconds of duration text ("2d 4h") under the settings' shown
// units for durations (or efforts) and their unit conversions; none with the
// reader's error for text it cannot read or for empty text.
std::optional<double> readDuration(const QString& text, const ProjectSettings* settings, bool durationUnits,
                                   QString* error);
// The number at the end of a completion or cost edit: characters other than
// digits, "." and "," dropped, "," read as "."; none when no number is left.
std::optional<double> readNumber(const QString& text);

std::optional<QString> editTitle(TaskProtocolMTG& item, const QString& text);
std::optional<QString> editDuration(TaskProtocolMTG& item, const QString& text);
std::optional<QString> editEffort(TaskProtocolMTG& item, const QString& text);
std::optional<QString> editCompletion(TaskProtocolMTG& item, const QString& text);
std::optional<QString> editCost(TaskProtocolMTG& item, const QString& text);
// One step up (`up`) or down of a task's duration (`duration`) or effort,
// as the Up and Down keys in its field do: the first of hours, days and
// weeks that the field's units show (hours when none), as long as the plan's
// unit conversions make it. The model records the undo step and keeps at
// least its minimum. False, changing nothing, for a group or milestone.
bool stepSpan(TaskProtocolMTG& item, bool duration, bool up);
// The length of that step in working seconds.
double spanStep(const ProjectSettings* settings, bool duration);
// A new start (end) date of a task or milestone, in the direction the plan
// is scheduled in.
std::optional<QString> editStartDate(TaskProtocolMTG& item, double date);
std::optional<QString> editEndDate(TaskProtocolMTG& item, double date);
// Link text of the predecessor (`predecessors` true) or successor cell:
// links missing from the text go, changed lags are set and new entries
// become links, all as one undo step. A lag that cannot be read refuses
// the whole edit.
std::optional<QString> editLinks(TaskProtocolMTG& item, const QString& text, bool predecessors);

// Moves the items with their subtrees before `target` or behind it (into it
// at its end when it is a group), one undo step. Refused, changing nothing,
// when the target is one of the items or lies inside one of them.
std::optional<QString> moveItems(ProjectDocument& document, const std::set<qint64>& ids, qint64 target,
                                 bool after);
// The item's notes, one undo step when they differ.
bool editNotes(TaskProtocolMTG& item, const QString& notes);
// Assigns the resource when it is not assigned, else takes it away; one
// undo step. A group's assignments follow its items and are refused.
bool toggleAssignment(TaskProtocolMTG& item, qint64 resourceID);

// The text a cell shows for editing.
QString completionEditText(const TaskProtocolMTG& item);
QString costEditText(const TaskProtocolMTG& item);

} // namespace OutlineEdits
