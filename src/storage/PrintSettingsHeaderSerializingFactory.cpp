/*
 * Turns a page header's or footer's three slots into an archive object and back. Each direction
 * has one helper, slotValue to write and slotOf to read, so the three lists are treated alike and
 * their items keep their order.
 */
#include "PrintSettingsHeaderSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

namespace {

KeyedValue slotValue(const PrintSettingsHeader::Slot& slot)
{
    std::vector<KeyedValue> items;
    items.reserve(slot.size());
    for (const PrintSettingsHeader::Item& item : slot)
        items.push_back(item.archived());
    return KeyedValue::array(std::move(items), slot.mutableList);
}

PrintSettingsHeader::Slot slotOf(const ArchiveDecoder& coder, const QString& key)
{
    // A missing key returns this empty slot, its mutableList flag at its default.
    PrintSettingsHeader::Slot slot;
    const KeyedCompound* list = coder.list(key);
    if (!list)
        return slot;
    // The list's class is remembered beside its items, because slotValue hands the flag back to
    // KeyedValue::array; without it a list read as NSMutableArray could not be told from others
    // when written again.
    slot.mutableList = list->className == KeyedNames::NSMutableArray;
    slot.reserve(static_cast<qsizetype>(list->items.size()));
    for (const KeyedValue& member : list->items)
        slot.append(PrintSettingsHeader::Item::fromArchived(member));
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
