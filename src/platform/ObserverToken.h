#pragma once

#include <QtGlobal>

#include <memory>

class NotificationCenterState;

// Keeps one registration of a notification centre alive; destroying or
// resetting the token unregisters it. Safe to outlive its centre.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(std::weak_ptr<NotificationCenterState> center, quint64 id);
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void reset();
    bool isActive() const;

private:
    std::weak_ptr<NotificationCenterState> m_center;
    quint64 m_id = 0;
};
