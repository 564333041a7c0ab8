/*
 * Collects key and value pairs into one shared compound, in the order of the calls, and hands it
 * over as a KeyedValue. The setters for optional values turn an empty one into a null KeyedValue,
 * so the key is still written. The setters for vectors and string lists wrap each member first and
 * pass the result through list().
 */
#include "ArchiveEncoder.h"

ArchiveEncoder::ArchiveEncoder(const QString& className, std::size_t keys)
    : m_object(std::make_shared<KeyedCompound>())
{
    m_object->className = className;
    // This just makes room; an object given more keys than announced still grows.
    m_object->fields.reserve(keys);
}

void ArchiveEncoder::integer(const QString& key, const std::optional<qint64>& value)
{
    add(key, value ? KeyedValue::integer(*value) : KeyedValue());
}

void ArchiveEncoder::real(const QString& key, const std::optional<double>& value)
{
    add(key, value ? KeyedValue::real(*value) : KeyedValue());
}

void ArchiveEncoder::text(const QString& key, const std::optional<QString>& value)
{
    add(key, value ? KeyedValue::string(*value) : KeyedValue());
}

void ArchiveEncoder::date(const QString& key, const std::optional<double>& value)
{
    add(key, value ? KeyedValue::date(*value) : KeyedValue());
}

void ArchiveEncoder::components(const QString& key, const std::optional<DateComponents>& value)
{
    add(key, value ? KeyedValue::dateComponents(*value) : KeyedValue());
}

void ArchiveEncoder::integers(const QString& key, const std::vector<qint64>& values)
{
    std::vector<KeyedValue> items;
    items.reserve(values.size());
    for (qint64 value : values)
        items.push_back(KeyedValue::integer(value));
    // An empty vector is written as an empty array, which a reader can tell from nothing.
    list(key, std::move(items));
}

void ArchiveEncoder::reals(const QString& key, const std::vector<double>& values)
{
    std::vector<KeyedValue> items;
    items.reserve(values.size());
    for (double value : values)
        items.push_back(KeyedValue::real(value));
    list(key, std::move(items));
}

void ArchiveEncoder::flags(const QString& key, const std::vector<bool>& values)
{
    std::vector<KeyedValue> items;
    items.reserve(values.size());
    for (bool value : values)
        items.push_back(KeyedValue::boolean(value));
    list(key, std::move(items));
}

void ArchiveEncoder::texts(const QString& key, const QStringList& values)
{
    std::vector<KeyedValue> items;
    items.reserve(values.size());
    for (const QString& value : values)
        items.push_back(KeyedValue::string(value));
    list(key, std::move(items));
}

void ArchiveEncoder::componentsList(const QString& key, const std::vector<DateComponents>& values)
{
    std::vector<KeyedValue> items;
    items.reserve(values.size());
    for (const DateComponents& value : values)
        items.push_back(KeyedValue::dateComponents(value));
    list(key, std::move(items));
}

KeyedValue ArchiveEncoder::finish()
{
    // The pointer is given up here and add() dereferences it, so the encoder takes no more keys
    // afterwards.
    return KeyedValue::object(std::move(m_object));
}

KeyedValue ArchiveEncoder::finishKept()
{
    // Marked before finish(), which gives the pointer away.
    m_object->kept.on = true;
    return finish();
}
