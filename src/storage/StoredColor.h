#pragma once

#include "ArchiveDecoder.h"
#include "Color.h"
#include "KeyedValue.h"

#include <cstddef>
#include <optional>

// The stored form of a colour, archived under the class name "Color": red,
// green, blue and alpha as single-precision numbers.
class StoredColor {
public:
    explicit StoredColor(const Color& color)
        : m_color(color)
    {
    }

    // No colour gives no object: the key that would hold it stays empty.
    static std::optional<StoredColor> initFromColor(const std::optional<Color>& color);
    const Color& color() const { return m_color; }

    // `kept`: the caller keeps the object unchanged and shares it.
    KeyedValue encodeWithCoder(bool kept = false) const;
    static StoredColor initWithCoder(const ArchiveDecoder& coder);

    // The colour under `key` of an archived object, or nothing.
    static KeyedValue encode(const std::optional<Color>& color);
    static std::optional<Color> decode(const ArchiveDecoder& coder, const QString& key);

    // How many encoded colours a thread keeps for reuse.
    static constexpr std::size_t MaxKeptColors = 32;

private:
    Color m_color;
};
