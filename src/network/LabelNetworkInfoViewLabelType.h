#pragma once

#include <QtGlobal>

#include <optional>

// The kinds of item data a network diagram box can show. The raw values are
// fixed: 0 to 7, anything else is no kind.
enum class LabelNetworkInfoViewLabelType : quint8 {
    id = 0,
    title = 1,
    startDate = 2,
    endDate = 3,
    duration = 4,
    effort = 5,
    resourceNames = 6,
    completed = 7,
};

inline std::optional<LabelNetworkInfoViewLabelType> labelNetworkInfoViewLabelTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<LabelNetworkInfoViewLabelType>(raw);
}
