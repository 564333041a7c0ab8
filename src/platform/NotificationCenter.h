#pragma once

#include "Notification.h"
#include "ObserverToken.h"

#include <functional>
#include <memory>

class NotificationCenterState;

// The synchronous command bus shared by all documents. A post runs every
// observer registered for the name before it returns. Observers may
// register or unregister (themselves or others) while a post is running:
// one that is removed is not called any more, one that is added is first
// called by the next post. Main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // The registration lasts as long as the returned token.
    [[nodiscard]] ObserverToken addObserver(const QString& name, const void* owner, Handler handler);
    void removeObservers(const void* owner);
    void removeObservers(const void* owner, const QString& name);

    // A name nobody observes costs one lookup: the notification is not even
    // built.
    void post(const QString& name, const QVariant& object = QVariant(), const DocumentIdentity* document = nullptr,
              const NotificationExtras& extras = {});
    void post(const Notification& notification);
    void postWithoutPayload(const QString& name);

    int observerCount(const QString& name) const;

private:
    std::shared_ptr<NotificationCenterState> m_state;
};
