/*
 * Ties a registration's lifetime to a move-only handle: a non-zero id marks a held registration,
 * and the weak pointer lets the centre go first, in which case nothing is left to remove.
 */
#include "ObserverToken.h"

#include "NotificationCenterState.h"

#include <utility>

ObserverToken::ObserverToken(std::weak_ptr<NotificationCenterState> center, quint64 id)
    : m_center(std::move(center))
    , m_id(id)
{
}

ObserverToken::~ObserverToken()
{
    reset();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_center(std::move(other.m_center))
    , m_id(std::exchange(other.m_id, 0))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        // The registration held so far is removed first, or it would stay behind with no token to
        // end it.
        reset();
        m_center = std::move(other.m_center);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void ObserverToken::reset()
{
    if (m_id != 0) {
        if (auto center = m_center.lock())
            center->remove(m_id);
    }
    m_center.reset();
    m_id = 0;
}

bool ObserverToken::isActive() const
{
    if (m_id == 0)
        return false;
    auto center = m_center.lock();
    return center && center->contains(m_id);
}
