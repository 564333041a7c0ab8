#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// What an observer asked to be told, as flags.
enum KeyValueObservingOption : unsigned {
    KeyValueObservingOptionNew = 0x01,
    KeyValueObservingOptionOld = 0x02,
    KeyValueObservingOptionInitial = 0x04,
    KeyValueObservingOptionPrior = 0x08,
};

// One announcement of a field change. Values are filled only when the
// observer asked for them; `isPrior` marks the call made before the change.
struct KeyValueChange {
    QString keyPath;
    QVariant oldValue;
    QVariant newValue;
    bool isPrior = false;
};

using KeyValueHandler = std::function<void(const KeyValueChange&)>;
