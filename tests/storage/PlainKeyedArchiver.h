#pragma once

#include "KeyedValue.h"

#include <QByteArray>

// The straightforward writer of a keyed archive: the whole tree of values
// walked at once, every small object looked up by a copy of its content.
// The tests hold the archiver's faster path to the same bytes.
namespace PlainKeyedArchiver {

QByteArray archivedData(const KeyedValue& root);

} // namespace PlainKeyedArchiver
