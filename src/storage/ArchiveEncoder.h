#pragma once

#include "KeyedValue.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Builds one archived object key by key, in the order its table writes
// them. A value that is absent is written as nothing.
class ArchiveEncoder {
public:
    // `keys`: how many keys the object will hold, to make room at once.
    explicit ArchiveEncoder(const QString& className, std::size_t keys = 8);

    void nothing(const QString& key) { add(key, KeyedValue()); }
    void integer(const QString& key, qint64 value) { add(key, KeyedValue::integer(value)); }
    void integer(const QString& key, const std::optional<qint64>& value);
    void real(const QString& key, double value) { add(key, KeyedValue::real(value)); }
    void real(const QString& key, const std::optional<double>& value);
    void single(const QString& key, float value) { add(key, KeyedValue::singleReal(value)); }
    void flag(const QString& key, bool value) { add(key, KeyedValue::boolean(value)); }
    void text(const QString& key, const QString& value) { add(key, KeyedValue::string(value)); }
    void text(const QString& key, const std::optional<QString>& value);
    void date(const QString& key, const std::optional<double>& value);
    void components(const QString& key, const std::optional<DateComponents>& value);
    void integers(const QString& key, const std::vector<qint64>& values);
    void reals(const QString& key, const std::vector<double>& values);
    void flags(const QString& key, const std::vector<bool>& values);
    void texts(const QString& key, const QStringList& values);
    void componentsList(const QString& key, const std::vector<DateComponents>& values);
    void list(const QString& key, std::vector<KeyedValue> values, bool isMutable = false)
    {
        add(key, KeyedValue::array(std::move(values), isMutable));
    }
    void value(const QString& key, KeyedValue value) { add(key, std::move(value)); }

    KeyedValue finish();
    // The object, marked as one its caller keeps unchanged and shares.
    KeyedValue finishKept();

private:
    void add(const QString& key, KeyedValue&& value) { m_object->fields.emplace_back(key, std::move(value)); }

    std::shared_ptr<KeyedCompound> m_object;
};
