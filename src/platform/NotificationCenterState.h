#pragma once

#include "Notification.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The registrations of one notification centre, shared with the tokens that
// remove them. Removal during a post only marks an entry dead; the post that
// runs skips it and the per-name lists are compacted later.
class NotificationCenterState {
public:
    using Handler = std::function<void(const Notification&)>;

    quint64 add(const QString& name, const void* owner, Handler handler);
    void remove(quint64 id);
    void removeOwner(const void* owner, const QString* name);
    bool contains(quint64 id) const;
    void post(const Notification& notification);
    int count(const QString& name) const;

private:
    struct Entry {
        quint64 id = 0;
        QString name;
        const void* owner = nullptr;
        Handler handler;
        bool active = true;
    };
    struct NameList {
        std::vector<std::shared_ptr<Entry>> entries;
        int dead = 0;
    };

    void compact(NameList& list);

    QHash<QString, NameList> m_byName;
    std::unordered_map<quint64, std::shared_ptr<Entry>> m_byId;
    quint64 m_nextId = 1;
};
