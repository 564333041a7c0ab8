#pragma once

#include <QtGlobal>

#include <optional>

// What the link-text reader makes of one link: its type, the number by which
// the text names the other item, and the lag.
struct RVRelationSpan {
    // 0 finish-to-start, 1 finish-to-finish, 2 start-to-finish, 3 start-to-start.
    quint64 type = 0;
    // Absent until the reader found one.
    std::optional<qint64> number;
    // Seconds of working time, negative for a lead.
    double timeBuffer = 0.0;
};
