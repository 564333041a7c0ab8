#pragma once

#include "DateComponents.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct KeyedCompound;

// One value of a keyed archive: nothing, a number, a text, a date, a list, a
// dictionary, or an object of a named class with keyed values. The archiver
// writes a tree of them; the unarchiver reads one back. The typed readers
// answer nothing for a value of another type, so that a wrong type reads as
// a missing value.
class KeyedValue {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Date, Array, Dictionary, Object };

    KeyedValue() = default;
    static KeyedValue boolean(bool value);
    static KeyedValue integer(qint64 value);
    static KeyedValue real(double value);
    // Written as a four-byte real, as a single-precision number is.
    static KeyedValue singleReal(float value);
    static KeyedValue string(const QString& value);
    // Seconds since 2001-01-01 00:00:00 UTC.
    static KeyedValue date(double value);
    // An NSDateComponents object holding the fields that are set.
    static KeyedValue dateComponents(const DateComponents& value);
    static KeyedValue array(std::vector<KeyedValue> items, bool isMutable = false);
    static KeyedValue dictionary(std::vector<KeyedValue> keys, std::vector<KeyedValue> values, bool isMutable = false);
    static KeyedValue object(std::shared_ptr<const KeyedCompound> object);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Boolean || m_type == Type::Integer || m_type == Type::Real; }
    bool isSingle() const { return m_single; }

    std::optional<bool> toBool() const;
    // Reals are cut toward zero; nothing for one outside the 64-bit range.
    std::optional<qint64> toInteger() const;
    std::optional<double> toReal() const;
    std::optional<QString> toString() const;
    // The text of a string value, not copied; empty for any other value.
    const QString& text() const { return m_string; }
    std::optional<double> toDate() const;
    std::optional<DateComponents> toDateComponents() const;
    // Arrays, dictionaries and objects.
    const KeyedCompound* compound() const { return m_compound.get(); }
    const KeyedCompound* toArray() const { return m_type == Type::Array ? m_compound.get() : nullptr; }
    const KeyedCompound* toDictionary() const { return m_type == Type::Dictionary ? m_compound.get() : nullptr; }
    // An object of that class, or nothing.
    const KeyedCompound* toObject(const QString& className) const;
    const KeyedCompound* toObject() const { return m_type == Type::Object ? m_compound.get() : nullptr; }

    // Equal type and value; compounds compared by content.
    friend bool operator==(const KeyedValue& a, const KeyedValue& b);

private:
    Type m_type = Type::Null;
    bool m_single = false;
    qint64 m_integer = 0;
    double m_real = 0.0;
    QString m_string;
    std::shared_ptr<const KeyedCompound> m_compound;
};

// What an array, a dictionary or an object holds. Arrays use `items`;
// dictionaries `keys` and `items`, paired by position; objects `className`
// and `fields`.
struct KeyedCompound {
    QString className;
    std::vector<KeyedValue> keys;
    std::vector<KeyedValue> items;
    std::vector<std::pair<QString, KeyedValue>> fields;
    // Numbers written straight into the object's dictionary, not as
    // references (as the date components are written).
    bool inlineScalars = false;
    // Set by a maker that keeps the object unchanged for as long as its
    // thread lives (a value many objects share): within one archive its
    // address stands for its content. A copy is nobody's and is not kept,
    // since it may go while the archive is written and its address be
    // taken by another.
    struct KeptMark {
        bool on = false;
        KeptMark() = default;
        KeptMark(const KeptMark&) noexcept {}
        KeptMark& operator=(const KeptMark&) noexcept { return *this; }
    };
    KeptMark kept;

    // The value under `key`, or a null value. Fields read in the order they
    // were written are found at once.
    const KeyedValue& value(const QString& key) const;
    bool contains(const QString& key) const;
    void add(const QString& key, KeyedValue value) { fields.emplace_back(key, std::move(value)); }

    friend bool operator==(const KeyedCompound& a, const KeyedCompound& b);

private:
    mutable std::size_t m_hint = 0;
};

// The class names and keys of the platform's own archived classes.
namespace KeyedNames {
inline const QString NSArray = QStringLiteral("NSArray");
inline const QString NSMutableArray = QStringLiteral("NSMutableArray");
inline const QString NSSet = QStringLiteral("NSSet");
inline const QString NSMutableSet = QStringLiteral("NSMutableSet");
inline const QString NSDictionary = QStringLiteral("NSDictionary");
inline const QString NSMutableDictionary = QStringLiteral("NSMutableDictionary");
inline const QString NSDate = QStringLiteral("NSDate");
inline const QString NSString = QStringLiteral("NSString");
inline const QString NSMutableString = QStringLiteral("NSMutableString");
inline const QString NSDateComponents = QStringLiteral("NSDateComponents");
inline const QString NSObject = QStringLiteral("NSObject");
inline const QString Objects = QStringLiteral("NS.objects");
inline const QString Keys = QStringLiteral("NS.keys");
inline const QString Time = QStringLiteral("NS.time");
inline const QString StringKey = QStringLiteral("NS.string");
inline const QString Year = QStringLiteral("NS.year");
inline const QString Month = QStringLiteral("NS.month");
inline const QString Day = QStringLiteral("NS.day");
inline const QString Hour = QStringLiteral("NS.hour");
inline const QString Minute = QStringLiteral("NS.minute");
inline const QString Second = QStringLiteral("NS.second");
inline const QString Weekday = QStringLiteral("NS.weekday");
inline const QString WeekOfYear = QStringLiteral("NS.weekOfYear");
} // namespace KeyedNames
