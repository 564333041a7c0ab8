#pragma once

#include "NotificationCenter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// What the bus carried under the names listened to: name, "Object" and
// "Document", in order.
struct BusSpy {
    struct Heard {
        QString name;
        QVariant object;
        const void* document;
    };
    std::vector<Heard> heard;
    std::vector<ObserverToken> tokens;

    void listen(const QStringList& names)
    {
        for (const QString& name : names)
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, name](const Notification& note) {
                    heard.push_back({name, note.object(), note.document()});
                }));
    }
};
