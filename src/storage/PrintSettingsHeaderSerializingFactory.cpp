#include "PrintSettingsHeaderSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

namespace {

using Slot = PrintSettings::Slot;

const QString* identifierOf(Slot slot)
{
    switch (slot) {
    case Slot::ProjectTitle:
        return &ArchiveKey::projectTitleHeader;
    case Slot::LastEditTime:
        return &ArchiveKey::lastEditTimeHeader;
    case Slot::PageNumber:
        return &ArchiveKey::pageNumberHeader;
    case Slot::Nothing:
        break;
    }
    return nullptr;
}

KeyedValue block(Slot slot)
{
    std::vector<KeyedValue> items;
    if (const QString* identifier = identifierOf(slot))
        items.push_back(KeyedValue::dictionary(
            {KeyedValue::string(ArchiveKey::type), KeyedValue::string(ArchiveKey::contents)},
            {KeyedValue::string(ArchiveKey::tagsType), KeyedValue::string(*identifier)}));
    return KeyedValue::array(std::move(items));
}

// The first item of the block the print settings know.
Slot slotOf(const ArchiveDecoder& coder, const QString& key)
{
    const KeyedCompound* list = coder.list(key);
    if (!list)
        return Slot::Nothing;
    for (const KeyedValue& item : list->items) {
        const KeyedCompound* dictionary = item.toDictionary();
        if (!dictionary)
            continue;
        for (std::size_t i = 0; i < dictionary->keys.size(); ++i) {
            if (dictionary->keys[i].toString() != ArchiveKey::contents)
                continue;
            const std::optional<QString> identifier = dictionary->items[i].toString();
            for (Slot slot : {Slot::ProjectTitle, Slot::LastEditTime, Slot::PageNumber}) {
                if (identifier == *identifierOf(slot))
                    return slot;
            }
        }
    }
    return Slot::Nothing;
}

} // namespace

KeyedValue PrintSettingsHeaderSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::PrintSettingsHeader);
    coder.value(ArchiveKey::lefts, block(m_lefts));
    coder.value(ArchiveKey::centers, block(m_centers));
    coder.value(ArchiveKey::rights, block(m_rights));
    return coder.finish();
}

PrintSettingsHeaderSerializingFactory PrintSettingsHeaderSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    return PrintSettingsHeaderSerializingFactory(slotOf(coder, ArchiveKey::lefts), slotOf(coder, ArchiveKey::centers),
                                                 slotOf(coder, ArchiveKey::rights));
}
