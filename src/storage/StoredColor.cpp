#include "StoredColor.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

#include <array>
#include <bit>
#include <vector>

std::optional<StoredColor> StoredColor::initFromColor(const std::optional<Color>& color)
{
    if (!color)
        return std::nullopt;
    return StoredColor(*color);
}

KeyedValue StoredColor::encodeWithCoder(bool kept) const
{
    ArchiveEncoder coder(ArchiveClass::Color);
    coder.single(ArchiveKey::red, m_color.red);
    coder.single(ArchiveKey::green, m_color.green);
    coder.single(ArchiveKey::blue, m_color.blue);
    coder.single(ArchiveKey::alpha, m_color.alpha);
    return kept ? coder.finishKept() : coder.finish();
}

StoredColor StoredColor::initWithCoder(const ArchiveDecoder& coder)
{
    const auto component = [&coder](const QString& key) {
        return static_cast<float>(coder.real(key).value_or(0.0));
    };
    Color color;
    color.red = component(ArchiveKey::red);
    color.green = component(ArchiveKey::green);
    color.blue = component(ArchiveKey::blue);
    color.alpha = component(ArchiveKey::alpha);
    return StoredColor(color);
}

KeyedValue StoredColor::encode(const std::optional<Color>& color)
{
    const std::optional<StoredColor> stored = initFromColor(color);
    if (!stored)
        return KeyedValue();
    // A plan has few colours and three of them on every item: each is
    // encoded once per thread and its object shared, which is safe as an
    // encoded object never changes. The whole colour is the key, bit for
    // bit, so a kept object always holds the colour asked for.
    struct Kept {
        std::array<quint32, 4> bits;
        KeyedValue value;
    };
    thread_local std::vector<Kept> kept;
    const Color& c = stored->color();
    const std::array<quint32, 4> bits{std::bit_cast<quint32>(c.red), std::bit_cast<quint32>(c.green),
                                      std::bit_cast<quint32>(c.blue), std::bit_cast<quint32>(c.alpha)};
    for (const Kept& each : kept)
        if (each.bits == bits)
            return each.value;
    // Few enough to look through at once; a plan of many colours encodes
    // the rest as they come. Only an object this list holds may be marked
    // kept: the archiver knows kept objects by address, and one freed after
    // its item was written could lend that address to another colour.
    KeyedValue value = stored->encodeWithCoder(kept.size() < MaxKeptColors);
    if (kept.size() < MaxKeptColors)
        kept.push_back({bits, value});
    return value;
}

std::optional<Color> StoredColor::decode(const ArchiveDecoder& coder, const QString& key)
{
    const KeyedCompound* object = coder.object(key, ArchiveClass::Color);
    if (!object)
        return std::nullopt;
    return initWithCoder(ArchiveDecoder(*object, coder.issues())).color();
}
