#pragma once

#include "PastePosition.h"

#include <QVariant>
#include <QVariantMap>

// The payload of "MoveCopyInPosition": the position and the anchor's id.
// Every view that pastes posts it in this one shape.
struct PositionObject {
    using enum PastePosition;

    PastePosition position = AfterNoRow;
    qint64 ID = -1;

    QVariant toVariant() const
    {
        return QVariantMap{{QStringLiteral("position"), storedPastePosition(position)}, {QStringLiteral("ID"), ID}};
    }

    static PositionObject fromVariant(const QVariant& value)
    {
        const QVariantMap map = value.toMap();
        PositionObject where;
        where.position =
            pastePositionFromStored(map.value(QStringLiteral("position"), storedPastePosition(AfterNoRow)).toUInt());
        where.ID = map.value(QStringLiteral("ID"), -1).toLongLong();
        return where;
    }
};
