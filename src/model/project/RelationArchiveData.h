#pragma once

#include <QtGlobal>

// The stored values of a link.
struct RelationArchiveData {
    qint64 uniqueID = -1;
    qint64 from = -1;
    qint64 to = -1;
    qint64 type = 0;
    double connectionTimeBuffer = 0.0;

    friend bool operator==(const RelationArchiveData&, const RelationArchiveData&) = default;
};
