#include "NotificationCenter.h"

#include "NotificationCenterState.h"

#include <utility>

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<NotificationCenterState>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: tokens held by static objects may still reset late.
    static auto* center = new NotificationCenter();
    return *center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, const void* owner, Handler handler)
{
    return ObserverToken(m_state, m_state->add(name, owner, std::move(handler)));
}

void NotificationCenter::removeObservers(const void* owner)
{
    m_state->removeOwner(owner, nullptr);
}

void NotificationCenter::removeObservers(const void* owner, const QString& name)
{
    m_state->removeOwner(owner, &name);
}

void NotificationCenter::post(const QString& name, const QVariant& object, const DocumentIdentity* document,
                              const NotificationExtras& extras)
{
    NotificationCenterState::NameList* list = m_state->observers(name);
    if (!NotificationCenterState::hasLive(list))
        return;
    // Keeps the registrations alive should a handler destroy this centre.
    const std::shared_ptr<NotificationCenterState> state = m_state;
    state->post(*list, Notification(Notification::Borrowed(), name, object, document, extras));
}

void NotificationCenter::post(const Notification& notification)
{
    // Keeps the registrations alive should a handler destroy this centre.
    const std::shared_ptr<NotificationCenterState> state = m_state;
    state->post(notification);
}

void NotificationCenter::postWithoutPayload(const QString& name)
{
    post(Notification::withoutPayload(name));
}

int NotificationCenter::observerCount(const QString& name) const
{
    return m_state->count(name);
}
