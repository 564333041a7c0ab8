// libFuzzer target for the keyed unarchiver: any bytes give a tree of values
// or an error with a message, within the sanitizers' watch.
#include "KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeyedArchiveLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxObjects = 1 << 16;
    const KeyedUnarchiveResult result =
        KeyedUnarchiver::unarchive(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), limits);
    if (!result.ok() && result.error.isEmpty())
        __builtin_trap();
    return 0;
}
