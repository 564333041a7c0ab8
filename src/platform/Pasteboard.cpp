/*
 * Holds the one shared pasteboard in a function-local static, created in memory on first use and
 * replaceable later.
 */
#include "Pasteboard.h"

namespace {

std::unique_ptr<Pasteboard>& generalPasteboard()
{
    static std::unique_ptr<Pasteboard> pasteboard = std::make_unique<MemoryPasteboard>();
    return pasteboard;
}

} // namespace

Pasteboard& Pasteboard::general()
{
    return *generalPasteboard();
}

void Pasteboard::setGeneral(std::unique_ptr<Pasteboard> pasteboard)
{
    // Null is ignored, so general() keeps an object to return.
    if (pasteboard)
        generalPasteboard() = std::move(pasteboard);
}
