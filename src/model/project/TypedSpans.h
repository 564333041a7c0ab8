#pragma once

#include <QString>

#include <optional>

class ProjectSettings;

// Reading what a user typed into a duration, effort, lag or number field,
// shared by the outline's cells and the inspectors so that both accept and
// refuse the same texts.
namespace TypedSpans {

// Working seconds of duration text ("2d 4h") under the settings' shown
// units for durations (or efforts) and their unit conversions; none with the
// reader's error for text it cannot read or for empty text.
std::optional<double> readDuration(const QString& text, const ProjectSettings* settings, bool durationUnits,
                                   QString* error);
// The number at the end of a completion or cost edit: characters other than
// digits, "." and "," dropped, "," read as "."; none when no number is left.
std::optional<double> readNumber(const QString& text);
// The working seconds one Up or Down key press adds to a duration
// (`duration`) or effort: the first of hours, days and weeks that the
// field's units show (hours when none), as long as the plan's unit
// conversions make it.
double spanStep(const ProjectSettings* settings, bool duration);

} // namespace TypedSpans
