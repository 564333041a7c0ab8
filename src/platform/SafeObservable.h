#pragma once

#include "KeyValueChange.h"
#include "ObserverInfo.h"

#include <QList>
#include <QVariant>

#include <memory>

// Field-change announcements by key. Each observed object keeps its own
// list of (observer, key path) registrations: a second registration of the
// same pair is ignored (its options and handler included), and removing a
// pair that is not registered does nothing. The list lives and dies with
// the object and is not copied with it. Observers pair every registration
// with a removal before they go away.
class SafeObservable {
public:
    void addSafeObserver(const void* observer, const QString& keyPath, unsigned options, KeyValueHandler handler);
    void removeSafeObserver(const void* observer, const QString& keyPath);

    QList<ObserverInfo> safeObservers() const;
    bool hasSafeObserver(const void* observer, const QString& keyPath) const;

    // The current value of a field, for observers that ask for values.
    virtual QVariant valueForKey(const QString& key) const;

protected:
    SafeObservable();
    SafeObservable(const SafeObservable& other);
    SafeObservable& operator=(const SafeObservable& other);
    virtual ~SafeObservable();

    // Setters bracket a change with these two calls.
    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);

private:
    struct Registry;
    std::unique_ptr<Registry> m_registry;
};
