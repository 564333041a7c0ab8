#pragma once

#include "KeyedValue.h"

#include <QByteArray>

#include <optional>

// What a document may hold at most: bytes, objects (of the property list and
// of the archive), and objects nested inside one another. A plan of 10,000
// items takes some 5.5 MB and 160,000 property-list objects.
struct KeyedArchiveLimits {
    qsizetype maxBytes = qsizetype(1) << 29;
    quint64 maxObjects = 8'000'000;
    int maxDepth = 64;
};

struct KeyedUnarchiveResult {
    // The root object, or nothing when the data cannot be read.
    std::optional<KeyedValue> root;
    // Why the data cannot be read, for the user.
    QString error;

    bool ok() const { return root.has_value(); }
};

// Reads the platform's keyed archive from a binary (or XML) property list
// into a tree of values. The archive may come from anywhere: every
// reference is checked to lie inside "$objects", a reference back to an
// object being read is a cycle, and the size, the number of objects and the
// nesting are limited. Any of these is an error with a message; nothing is
// guessed. Which classes a key may hold is the caller's to check.
namespace KeyedUnarchiver {

KeyedUnarchiveResult unarchive(const QByteArray& data, const KeyedArchiveLimits& limits = {});

} // namespace KeyedUnarchiver
