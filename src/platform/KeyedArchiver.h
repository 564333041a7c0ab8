#pragma once

#include "KeyedValue.h"

#include <QByteArray>

// Writes a tree of values as the platform's keyed archive: a binary property
// list whose top dictionary holds "$archiver" = "NSKeyedArchiver",
// "$version" = 100000, "$top" = {"root": UID} and "$objects" = ["$null", ...].
// Each object is a dictionary of key -> UID plus "$class" -> UID of
// {"$classname", "$classes"}; nothing is UID 0. Equal numbers and texts are
// written once.
namespace KeyedArchiver {

QByteArray archivedData(const KeyedValue& root);

} // namespace KeyedArchiver
