/*
 * Delivers field changes to observers registered by key. A setter calls willChangeValueForKey,
 * changes the field, then calls didChangeValueForKey: the first reads the old value and tells
 * observers that asked for prior notice, the second reads the new value and tells the key's
 * observers. The old value waits in the registry between the two. Handlers run synchronously, in
 * registration order, and may add or remove observers meanwhile.
 */
#include "SafeObservable.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Registration {
    ObserverInfo info;
    unsigned options = 0;
    KeyValueHandler handler;
    // Cleared on removal, so a delivery already walking its own copy of the list skips this entry.
    bool active = true;
};

} // namespace

struct SafeObservable::Registry {
    // Kept in registration order; shared so a handler that removes itself
    // (or another observer) during a delivery stays valid until it returns.
    std::vector<std::shared_ptr<Registration>> registrations;
    QHash<QString, QVariant> pendingOld;

    std::vector<std::shared_ptr<Registration>> forKey(const QString& key) const
    {
        std::vector<std::shared_ptr<Registration>> found;
        for (const auto& registration : registrations) {
            if (registration->info.keypath == key)
                found.push_back(registration);
        }
        return found;
    }
};

SafeObservable::SafeObservable() = default;

// Copies no registrations: the observers signed up with the other object, not with this one.
SafeObservable::SafeObservable(const SafeObservable&)
{
}

SafeObservable& SafeObservable::operator=(const SafeObservable&)
{
    return *this;
}

SafeObservable::~SafeObservable() = default;

void SafeObservable::addSafeObserver(const void* observer, const QString& keyPath, unsigned options,
                                     KeyValueHandler handler)
{
    if (hasSafeObserver(observer, keyPath))
        return;
    // Created on the first registration, so an object that was never observed carries a null
    // pointer and its change calls return at once.
    if (!m_registry)
        m_registry = std::make_unique<Registry>();
    auto registration = std::make_shared<Registration>();
    registration->info = ObserverInfo{observer, keyPath};
    registration->options = options;
    registration->handler = std::move(handler);
    m_registry->registrations.push_back(registration);
    // The initial call comes after the registration is stored, so the handler can already remove
    // it; the local shared pointer keeps it alive until the call returns.
    if (options & KeyValueObservingOptionInitial) {
        KeyValueChange change{keyPath, QVariant(), QVariant(), false};
        if (options & KeyValueObservingOptionNew)
            change.newValue = valueForKey(keyPath);
        registration->handler(change);
    }
}

void SafeObservable::removeSafeObserver(const void* observer, const QString& keyPath)
{
    if (!m_registry)
        return;
    const ObserverInfo probe{observer, keyPath};
    std::erase_if(m_registry->registrations, [&probe](const std::shared_ptr<Registration>& registration) {
        if (!(registration->info == probe))
            return false;
        registration->active = false;
        return true;
    });
}

QList<ObserverInfo> SafeObservable::safeObservers() const
{
    QList<ObserverInfo> list;
    if (m_registry) {
        for (const auto& registration : m_registry->registrations)
            list.append(registration->info);
    }
    return list;
}

bool SafeObservable::hasSafeObserver(const void* observer, const QString& keyPath) const
{
    if (!m_registry)
        return false;
    const ObserverInfo probe{observer, keyPath};
    return std::any_of(m_registry->registrations.begin(), m_registry->registrations.end(),
                       [&probe](const auto& registration) { return registration->info == probe; });
}

QVariant SafeObservable::valueForKey(const QString&) const
{
    return QVariant();
}

void SafeObservable::willChangeValueForKey(const QString& key)
{
    if (!m_registry)
        return;
    const auto observers = m_registry->forKey(key);
    if (observers.empty())
        return;
    const bool wantsOld = std::any_of(observers.begin(), observers.end(), [](const auto& registration) {
        return registration->options & KeyValueObservingOptionOld;
    });
    // Read once for all observers, before the setter changes the field, and not at all when nobody
    // asked for it.
    const QVariant oldValue = wantsOld ? valueForKey(key) : QVariant();
    if (wantsOld)
        m_registry->pendingOld.insert(key, oldValue);
    for (const auto& registration : observers) {
        if (!registration->active || !(registration->options & KeyValueObservingOptionPrior))
            continue;
        KeyValueChange change{key, QVariant(), QVariant(), true};
        if (registration->options & KeyValueObservingOptionOld)
            change.oldValue = oldValue;
        registration->handler(change);
    }
}

void SafeObservable::didChangeValueForKey(const QString& key)
{
    if (!m_registry)
        return;
    const auto observers = m_registry->forKey(key);
    // Taken before the empty check, so an old value doesn't linger when its observers left between
    // the two calls. It is invalid if none of them asked for it at the first call.
    const QVariant oldValue = m_registry->pendingOld.take(key);
    if (observers.empty())
        return;
    const bool wantsNew = std::any_of(observers.begin(), observers.end(), [](const auto& registration) {
        return registration->options & KeyValueObservingOptionNew;
    });
    const QVariant newValue = wantsNew ? valueForKey(key) : QVariant();
    // For a duration going from 3 to 5, an observer with both Old and New gets 3 and 5; one with
    // New alone gets 5 and an invalid old value.
    for (const auto& registration : observers) {
        if (!registration->active)
            continue;
        KeyValueChange change{key, QVariant(), QVariant(), false};
        if (registration->options & KeyValueObservingOptionOld)
            change.oldValue = oldValue;
        if (registration->options & KeyValueObservingOptionNew)
            change.newValue = newValue;
        registration->handler(change);
    }
}
