#pragma once

#include <QString>
#include <QVariantMap>

// The stored values of a conflict record. "type" chooses the class when the
// record is read back; "conflictSort" is the class's own number as written.
struct ConflictArchiveData {
    qint64 type = 0;
    qint64 uniqueID = -1;
    qint64 conflictSort = 0;
    qint64 guilty = -1;
    qint64 victom = -1;
    QString conflictDescriptionForGuilty;
    QString conflictDescriptionForVictom;
    QVariantMap resolvesForGuilty;
    QVariantMap resolvesForVictom;

    friend bool operator==(const ConflictArchiveData&, const ConflictArchiveData&) = default;
};
