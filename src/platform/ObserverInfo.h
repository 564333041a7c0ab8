#pragma once

#include <QString>

// One (observer, key path) pair of an observed object. The observer is an
// identity only: never dereferenced, never kept alive.
struct ObserverInfo {
    const void* observer = nullptr;
    QString keypath;

    friend bool operator==(const ObserverInfo& a, const ObserverInfo& b)
    {
        return a.observer == b.observer && a.keypath == b.keypath;
    }
};
