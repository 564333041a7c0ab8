#include "StoredColor.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

std::optional<StoredColor> StoredColor::initFromColor(const std::optional<Color>& color)
{
    if (!color)
        return std::nullopt;
    return StoredColor(*color);
}

KeyedValue StoredColor::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Color);
    coder.single(ArchiveKey::red, m_color.red);
    coder.single(ArchiveKey::green, m_color.green);
    coder.single(ArchiveKey::blue, m_color.blue);
    coder.single(ArchiveKey::alpha, m_color.alpha);
    return coder.finish();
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
    return stored ? stored->encodeWithCoder() : KeyedValue();
}

std::optional<Color> StoredColor::decode(const ArchiveDecoder& coder, const QString& key)
{
    const KeyedCompound* object = coder.object(key, ArchiveClass::Color);
    if (!object)
        return std::nullopt;
    return initWithCoder(ArchiveDecoder(*object, coder.issues())).color();
}
