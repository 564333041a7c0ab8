#include "NotificationCenter.h"

#include "NotificationCenterState.h"

#include <utility>

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<NotificationCenterState>())
{
}

NotificationCenter::~NotificationCenter() = default;

namespace {

// The shared centre, once made; it is never destroyed.
const NotificationCenter* sharedCenter = nullptr;

} // namespace

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: tokens held by static objects may still reset late.
    static auto* center = [] {
        auto* made = new NotificationCenter();
        sharedCenter = made;
        return made;
    }();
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
    const Notification notification(Notification::Borrowed(), name, object, document, extras);
    // The shared centre outlives every handler; another one is kept alive
    // should a handler destroy it. (The model posts for each item a change
    // moves: the shared count is then left alone.)
    if (this == sharedCenter) {
        m_state->post(*list, notification);
        return;
    }
    const std::shared_ptr<NotificationCenterState> state = m_state;
    state->post(*list, notification);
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
