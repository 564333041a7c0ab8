#pragma once

#include "KeyedValue.h"

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <unordered_map>

// Writes a tree of values as the platform's keyed archive: a binary property
// list whose top dictionary holds "$archiver" = "NSKeyedArchiver",
// "$version" = 100000, "$top" = {"root": UID} and "$objects" = ["$null", ...].
// Each object is a dictionary of key -> UID plus "$class" -> UID of
// {"$classname", "$classes"}; nothing is UID 0. Equal numbers and texts are
// written once.
namespace KeyedArchiver {

// A list written member by member: the archiver asks for each member as it
// comes to it and lets it go once written, so that the values of a large
// plan's items are never all held at once. It stands in the tree as an
// empty array, found by its compound.
struct StreamedList {
    std::size_t count = 0;
    std::function<KeyedValue(std::size_t)> item;
};
using StreamedLists = std::unordered_map<const KeyedCompound*, StreamedList>;

// How large an archive came out: its bytes, the property list's objects and
// different texts, the archive's UIDs, and the small objects looked up and
// their content words.
struct KeyedArchiveSizes {
    std::size_t bytes = 0;
    std::size_t objects = 0;
    std::size_t texts = 0;
    std::size_t uids = 0;
    std::size_t interned = 0;
    std::size_t internedWords = 0;
};

// No bytes, with the reason in `error` when given, for a tree too large for
// a property list (see BinaryPlistWriter::Limits) or for the memory left to
// write it in.
QByteArray archivedData(const KeyedValue& root, QString* error = nullptr);
// The same bytes as the tree with each streamed list's members in place.
QByteArray archivedData(const KeyedValue& root, const StreamedLists& streamed, QString* error = nullptr);

// The room a streamed archive of this many members is given at once, from
// what the last large one took.
KeyedArchiveSizes roomGuessedFor(std::size_t members);

// No bytes, and why: memory ran out while an archive was made.
QByteArray notEnoughMemory(QString* error);

} // namespace KeyedArchiver
