#include "PrintSettingsHeaderSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

namespace {

using Item = PrintSettingsHeader::Item;

KeyedValue itemValue(const Item& item)
{
    std::vector<KeyedValue> keys;
    std::vector<KeyedValue> values;
    keys.reserve(item.entries.size());
    values.reserve(item.entries.size());
    for (const auto& [key, value] : item.entries) {
        keys.push_back(KeyedValue::string(key));
        values.push_back(KeyedValue::string(value));
    }
    return KeyedValue::dictionary(std::move(keys), std::move(values));
}

KeyedValue slotValue(const PrintSettingsHeader::Slot& slot)
{
    std::vector<KeyedValue> items;
    items.reserve(slot.size());
    for (const Item& item : slot)
        items.push_back(itemValue(item));
    return KeyedValue::array(std::move(items), true);
}

PrintSettingsHeader::Slot slotOf(const ArchiveDecoder& coder, const QString& key)
{
    PrintSettingsHeader::Slot slot;
    const KeyedCompound* list = coder.list(key);
    if (!list)
        return slot;
    bool lost = false;
    for (const KeyedValue& member : list->items) {
        const KeyedCompound* dictionary = member.toDictionary();
        if (!dictionary) {
            lost = true;
            continue;
        }
        Item item;
        for (std::size_t i = 0; i < dictionary->keys.size() && i < dictionary->items.size(); ++i) {
            const std::optional<QString> entryKey = dictionary->keys[i].toString();
            const std::optional<QString> entryValue = dictionary->items[i].toString();
            if (entryKey && entryValue)
                item.entries.append({*entryKey, *entryValue});
            else
                lost = true;
        }
        slot.append(item);
    }
    if (lost)
        coder.issues().report(
            QStringLiteral("The header list \"%1\" holds members or entries that are not texts; they are left out.")
                .arg(key));
    return slot;
}

} // namespace

KeyedValue PrintSettingsHeaderSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::PrintSettingsHeader, 3);
    coder.value(ArchiveKey::lefts, slotValue(m_header.lefts));
    coder.value(ArchiveKey::centers, slotValue(m_header.centers));
    coder.value(ArchiveKey::rights, slotValue(m_header.rights));
    return coder.finish();
}

PrintSettingsHeaderSerializingFactory PrintSettingsHeaderSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    PrintSettingsHeader header;
    header.lefts = slotOf(coder, ArchiveKey::lefts);
    header.centers = slotOf(coder, ArchiveKey::centers);
    header.rights = slotOf(coder, ArchiveKey::rights);
    return PrintSettingsHeaderSerializingFactory(header);
}
