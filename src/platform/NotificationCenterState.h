#pragma once

#include "Notification.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// A handler of one document's notifications, as registered by
// NotificationHandlers: called only for what concerns the document. The
// centre reads the document when it is registered and passes the other
// posts by without calling it (every open window's views observe the names
// the model posts for each item a change moves).
struct DocumentHandler {
    const DocumentIdentity* document = nullptr;
    std::function<void(const Notification&)> handler;

    void operator()(const Notification& notification) const
    {
        if (notification.concerns(document))
            handler(notification);
    }
};

// The registrations of one notification centre, shared with the tokens that
// remove them. Removal only marks an entry dead; a post that runs skips it,
// and the per-name lists are compacted once no post is running, so a post
// walks its list in place without copying it.
class NotificationCenterState {
public:
    using Handler = std::function<void(const Notification&)>;
    struct NameList;

    // A DocumentHandler's entry keeps its document: the posts that do not
    // concern it (Notification::concerns) pass it by without a call.
    quint64 add(const QString& name, const void* owner, Handler handler);
    void remove(quint64 id);
    void removeOwner(const void* owner, const QString* name);
    bool contains(quint64 id) const;
    // The registrations for the name, nullptr when nobody ever observed it.
    NameList* observers(const QString& name);
    // Whether the list has a live registration.
    static bool hasLive(const NameList* list);
    void post(NameList& list, const Notification& notification);
    void post(const Notification& notification);
    int count(const QString& name) const;

    struct Entry {
        quint64 id = 0;
        QString name;
        const void* owner = nullptr;
        Handler handler;
        const DocumentIdentity* document = nullptr;
        bool active = true;
    };
    struct NameList {
        std::vector<std::shared_ptr<Entry>> entries;
        int dead = 0;
        bool compactLater = false;
    };

private:
    void compact(NameList& list);

    // The lists stay where they are while entries come and go.
    QHash<QString, std::shared_ptr<NameList>> m_byName;
    std::unordered_map<quint64, std::shared_ptr<Entry>> m_byId;
    quint64 m_nextId = 1;
    // Depth of the posts running, and the lists that wait for them to end
    // before they are compacted.
    int m_posting = 0;
    std::vector<NameList*> m_compactLater;
    struct Recent {
        QString name;
        NameList* list = nullptr;
        bool known = false;
    };
    std::array<Recent, 4> m_recent;
    std::size_t m_nextRecent = 0;
};
