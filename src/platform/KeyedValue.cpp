/*
 * Builds, reads and compares the tagged values that make up an archive tree. A maker sets the type
 * tag and the member that tag uses: booleans and integers share m_integer, reals and dates share
 * m_real, and arrays, dictionaries and objects hold a shared pointer to a const compound, so
 * copying a value shares its subtree. The readers test the tag first and answer nothing on a
 * mismatch. Field lookup yields a null value for an absent key, which those readers in turn report
 * as nothing, so lookups and reads can be chained without checks.
 */
#include "KeyedValue.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const KeyedValue& nullValue()
{
    // Static because KeyedCompound::value() returns a reference to it, which has to stay valid
    // after the call.
    static const KeyedValue none;
    return none;
}

// NSDateComponents marks a field that is not set with the largest integer.
constexpr qint64 UndefinedComponent = std::numeric_limits<qint64>::max();

} // namespace

KeyedValue KeyedValue::boolean(bool value)
{
    KeyedValue result;
    result.m_type = Type::Boolean;
    result.m_integer = value ? 1 : 0;
    return result;
}

KeyedValue KeyedValue::integer(qint64 value)
{
    KeyedValue result;
    result.m_type = Type::Integer;
    result.m_integer = value;
    return result;
}

KeyedValue KeyedValue::real(double value)
{
    KeyedValue result;
    result.m_type = Type::Real;
    result.m_real = value;
    return result;
}

KeyedValue KeyedValue::singleReal(float value)
{
    // Widening a float to a double loses nothing. The type stays Real, and the flag alone records
    // the width; operator== does not look at it.
    KeyedValue result = real(static_cast<double>(value));
    result.m_single = true;
    return result;
}

KeyedValue KeyedValue::string(const QString& value)
{
    KeyedValue result;
    result.m_type = Type::String;
    result.m_string = value;
    return result;
}

KeyedValue KeyedValue::date(double value)
{
    KeyedValue result;
    result.m_type = Type::Date;
    result.m_real = value;
    return result;
}

KeyedValue KeyedValue::dateComponents(const DateComponents& value)
{
    auto object = std::make_shared<KeyedCompound>();
    object->className = KeyedNames::NSDateComponents;
    object->inlineScalars = true;
    // An unset field gets no key at all rather than the undefined marker: with just year 2024 and
    // month 5 set, the object has two fields, in that order.
    const auto put = [&](const QString& key, const std::optional<int>& field) {
        if (field)
            object->add(key, integer(*field));
    };
    put(KeyedNames::Year, value.year);
    put(KeyedNames::Month, value.month);
    put(KeyedNames::Day, value.day);
    put(KeyedNames::Hour, value.hour);
    put(KeyedNames::Minute, value.minute);
    put(KeyedNames::Second, value.second);
    put(KeyedNames::Weekday, value.weekday);
    put(KeyedNames::WeekOfYear, value.weekOfYear);
    // The qualified name is needed, since the local variable hides the static method of the same
    // name.
    return KeyedValue::object(std::move(object));
}

KeyedValue KeyedValue::array(std::vector<KeyedValue> items, bool isMutable)
{
    auto array = std::make_shared<KeyedCompound>();
    // Mutability lives in the class name alone; the type is Array either way, so toArray() accepts
    // both.
    array->className = isMutable ? KeyedNames::NSMutableArray : KeyedNames::NSArray;
    array->items = std::move(items);
    KeyedValue result;
    result.m_type = Type::Array;
    result.m_compound = std::move(array);
    return result;
}

KeyedValue KeyedValue::dictionary(std::vector<KeyedValue> keys, std::vector<KeyedValue> values, bool isMutable)
{
    auto dictionary = std::make_shared<KeyedCompound>();
    dictionary->className = isMutable ? KeyedNames::NSMutableDictionary : KeyedNames::NSDictionary;
    // Keys and items are paired by position, so both are cut to the shorter length: three keys and
    // two values leave two pairs, and the third key is dropped.
    const std::size_t pairs = std::min(keys.size(), values.size());
    keys.resize(pairs);
    values.resize(pairs);
    dictionary->keys = std::move(keys);
    dictionary->items = std::move(values);
    KeyedValue result;
    result.m_type = Type::Dictionary;
    result.m_compound = std::move(dictionary);
    return result;
}

KeyedValue KeyedValue::object(std::shared_ptr<const KeyedCompound> object)
{
    KeyedValue result;
    // A null pointer gives a Null value, so that a value made here with type Object has a compound
    // for toObject() and operator== to dereference.
    if (!object)
        return result;
    result.m_type = Type::Object;
    result.m_compound = std::move(object);
    return result;
}

std::optional<bool> KeyedValue::toBool() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        return m_integer != 0;
    // NaN differs from zero and so reads as true; negative zero reads as false.
    case Type::Real:
        return m_real != 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<qint64> KeyedValue::toInteger() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        return m_integer;
    case Type::Real:
        // -2^63 is a double; 2^63 is the first one past the range.
        if (!std::isfinite(m_real) || m_real < -9223372036854775808.0 || m_real >= 9223372036854775808.0)
            return std::nullopt;
        // The range test has to come first, because converting an out-of-range double to an
        // integer is undefined. Here 2.7 gives 2 and -2.7 gives -2.
        return static_cast<qint64>(std::trunc(m_real));
    default:
        return std::nullopt;
    }
}

std::optional<double> KeyedValue::toReal() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
        // Beyond 2^53 not every integer has a double of its own: 9007199254740993 comes back as
        // 9007199254740992.
        return static_cast<double>(m_integer);
    case Type::Real:
        return m_real;
    default:
        return std::nullopt;
    }
}

std::optional<QString> KeyedValue::toString() const
{
    if (m_type != Type::String)
        return std::nullopt;
    return m_string;
}

std::optional<double> KeyedValue::toDate() const
{
    // Dates and reals are both kept in m_real, so the tag is what keeps a plain number from being
    // taken for a date, and toReal() likewise refuses a date.
    if (m_type != Type::Date)
        return std::nullopt;
    return m_real;
}

std::optional<DateComponents> KeyedValue::toDateComponents() const
{
    const KeyedCompound* object = toObject(KeyedNames::NSDateComponents);
    if (!object)
        return std::nullopt;
    // The leap-month flag (NS.isLeapMonth, NS.leapMonth from older writers)
    // means nothing in the Gregorian calendar the plans use: not read.
    const auto get = [object](const QString& key) -> std::optional<int> {
        // An absent key gives a null value and a wrong type gives nothing, so both end as an unset
        // field, as does a number too large for int such as 2147483648. One bad field does not
        // spoil the others.
        const std::optional<qint64> value = object->value(key).toInteger();
        if (!value || *value == UndefinedComponent || *value < std::numeric_limits<int>::min()
            || *value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(*value);
    };
    DateComponents components;
    components.year = get(KeyedNames::Year);
    components.month = get(KeyedNames::Month);
    components.day = get(KeyedNames::Day);
    components.hour = get(KeyedNames::Hour);
    components.minute = get(KeyedNames::Minute);
    components.second = get(KeyedNames::Second);
    components.weekday = get(KeyedNames::Weekday);
    components.weekOfYear = get(KeyedNames::WeekOfYear);
    return components;
}

const KeyedCompound* KeyedValue::toObject(const QString& className) const
{
    // The type is tested before the class name because numbers, strings and nulls have no compound
    // to look into.
    if (m_type != Type::Object || m_compound->className != className)
        return nullptr;
    return m_compound.get();
}

bool operator==(const KeyedValue& a, const KeyedValue& b)
{
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case KeyedValue::Type::Null:
        return true;
    case KeyedValue::Type::Boolean:
    case KeyedValue::Type::Integer:
        return a.m_integer == b.m_integer;
    case KeyedValue::Type::Real:
    case KeyedValue::Type::Date:
        // NaN counts as equal to NaN here, unlike in plain floating-point comparison, so that a
        // tree holding one still equals its copy.
        return a.m_real == b.m_real || (std::isnan(a.m_real) && std::isnan(b.m_real));
    case KeyedValue::Type::String:
        return a.m_string == b.m_string;
    default:
        // Values sharing one compound are equal at once; otherwise the comparison descends through
        // the compound's own operator==, one level for each level of nesting.
        return a.m_compound == b.m_compound || *a.m_compound == *b.m_compound;
    }
}

namespace {

// Keys are short and mostly of different lengths: compared here without a
// call into the string library for each field looked at.
bool sameKey(const QString& a, const QString& b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    // With equal lengths established, memcmp stays inside both buffers. Strings that share their
    // data are told equal by the pointers alone.
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    return x == y || std::memcmp(x, y, static_cast<std::size_t>(size) * sizeof(QChar)) == 0;
}

} // namespace

const KeyedValue& KeyedCompound::value(const QString& key) const
{
    const std::size_t count = fields.size();
    // The search starts just after the last field found and wraps, visiting each field at most
    // once. With three fields, a hit at index 2 sets the hint to 3, and 3 % 3 starts the next
    // search at 0. The count test avoids a modulo by zero. The starting point does not affect the
    // answer as long as keys are unique. The reference returned points into `fields`, so a later
    // add() may invalidate it.
    std::size_t index = count ? m_hint % count : 0;
    for (std::size_t step = 0; step < count; ++step, index = index + 1 == count ? 0 : index + 1) {
        if (sameKey(fields[index].first, key)) {
            m_hint = index + 1;
            return fields[index].second;
        }
    }
    return nullValue();
}

bool KeyedCompound::contains(const QString& key) const
{
    // Unlike value(), this tells a field holding a null from an absent one, and it leaves the
    // search hint alone.
    for (const auto& field : fields) {
        if (field.first == key)
            return true;
    }
    return false;
}

bool operator==(const KeyedCompound& a, const KeyedCompound& b)
{
    // Arrays and dictionaries of either mutability hold the same.
    const auto kind = [](const QString& name) {
        if (name == KeyedNames::NSMutableArray)
            return KeyedNames::NSArray;
        if (name == KeyedNames::NSMutableDictionary)
            return KeyedNames::NSDictionary;
        return name;
    };
    // Order counts: the same fields or dictionary pairs in another order compare unequal. The
    // inlineScalars and kept marks and the search hint take no part.
    return kind(a.className) == kind(b.className) && a.keys == b.keys && a.items == b.items && a.fields == b.fields;
}
