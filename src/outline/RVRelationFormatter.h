#pragma once

#include "RVRelationSpan.h"

#include <QString>

#include <vector>

class ProjectSettings;

// Reads the link text of the predecessor and successor cells ("3; 5SS +2d;
// 7FF -4h"): entries separated by ";", each the other item's id, an optional
// type code (FS, FF, SF, SS in any case) and an optional lag that starts with
// its "+" or "-".
namespace RVRelationFormatter {

// One entry; a span without a number when the entry names no item. A lag
// the duration reader cannot read leaves `lagError` set (when given) and the
// lag at 0, so the caller can refuse the edit instead of storing 0.
RVRelationSpan relationFromString(const QString& entry, const ProjectSettings* settings, QString* lagError = nullptr);
// The spans of a text without repeats, sorted by number; the first lag
// error met goes to `lagError`.
std::vector<RVRelationSpan> relationsFromString(const QString& text, const ProjectSettings* settings,
                                                QString* lagError = nullptr);

} // namespace RVRelationFormatter
