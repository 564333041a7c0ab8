#pragma once

#include "MSPForeignElement.h"

#include <QString>

#include <pugixml.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// The one mapping between element classes and XML: each class lists its
// bindings once (MSPElementClass), and reading, writing and counting all walk
// that same list, so the two directions cannot drift apart. Writing follows
// the list, which is the schema's declaration order; within a SchemaFit it
// also cuts texts to the lengths the schema allows.

template <class T>
struct MSPBinding {
    const char* name;
    // False when the property does not take the element (already set, or a
    // number that does not read); the caller keeps it as a foreign element.
    bool (*read)(T& object, const pugi::xml_node& element);
    void (*write)(const T& object, pugi::xml_node& parent, const char* name);
    qsizetype (*count)(const T& object);
};

template <class T>
class MSPElementClass {
public:
    MSPElementClass(const char* elementName, std::initializer_list<MSPBinding<T>> bindings)
        : m_elementName(elementName)
        , m_bindings(bindings)
    {
        for (std::size_t i = 0; i < m_bindings.size(); ++i)
            m_index.emplace(std::string_view(m_bindings[i].name), i);
    }

    const char* elementName() const { return m_elementName; }
    const std::vector<MSPBinding<T>>& bindings() const { return m_bindings; }
    const MSPBinding<T>* find(std::string_view name) const
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? nullptr : &m_bindings[found->second];
    }

private:
    const char* m_elementName;
    std::vector<MSPBinding<T>> m_bindings;
    std::unordered_map<std::string_view, std::size_t> m_index;
};

namespace MSPMapper {

// The element's name without a namespace prefix.
std::string_view localName(const pugi::xml_node& element);
// The element's character data (text and CDATA sections joined), as UTF-8.
// `joined` holds the text when it has to be put together from several runs;
// otherwise the view points into the document.
std::string_view rawText(const pugi::xml_node& element, std::string& joined);
bool hasElementChild(const pugi::xml_node& element);
// The elements of the same name from `element` on among its siblings, `element`
// itself included, counted up to `atMost`.
std::size_t repeatsFrom(const pugi::xml_node& element, qint64 atMost);
QString text(const pugi::xml_node& element);
void appendText(pugi::xml_node& parent, const char* name, const QString& value);

// Decimal digits with an optional sign, nothing else; absent on overflow.
std::optional<qint64> parseInteger(std::string_view text);
// A finite floating-point literal, nothing else.
std::optional<double> parseDecimal(std::string_view text);
std::string integerText(qint64 value);
// The shortest text that reads back to the same value, without exponent,
// with ".0" for whole values (150000 gives 150000.0).
std::string decimalText(double value);

// Element objects are far larger than the text that makes them (an empty
// <Assignment/> of 13 bytes is an object of kilobytes), so a read spends from
// a budget of bytes and stops making objects once it is spent. The budget
// belongs to the reading that sets it up, on its own thread.
class ReadBudget {
public:
    explicit ReadBudget(qint64 bytes);
    ~ReadBudget();
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;
    bool spent() const { return m_spent; }

    // False, for good, once the bytes asked for are not left (always true
    // outside a budget's reading).
    static bool spend(qint64 bytes);
    // The bytes left of the reading's budget (no bound outside one).
    static qint64 left();

private:
    qint64 m_left;
    bool m_spent = false;
    ReadBudget* m_outer;
};

// While one stands, writing on its thread cuts texts to the lengths the
// schema allows and counts the cuts by the element they stand in. Without
// one texts are written as they stand, so that a file read and written back
// loses nothing.
class SchemaFit {
public:
    struct Cut {
        const char* parent;
        const char* element;
        qsizetype maxLength;
        qsizetype count;
    };

    SchemaFit();
    ~SchemaFit();
    SchemaFit(const SchemaFit&) = delete;
    SchemaFit& operator=(const SchemaFit&) = delete;
    const std::vector<Cut>& cuts() const { return m_cuts; }

    static bool active();
    static void count(const char* parent, const char* element, qsizetype maxLength);

private:
    std::vector<Cut> m_cuts;
    SchemaFit* m_outer;
};

// At most `maxLength` characters as the schema counts them, in code points
// (a surrogate pair is one), once what XML cannot hold is left out; never
// half a pair. True when the text was longer and is cut.
bool fitText(QString& value, qsizetype maxLength);

MSPForeignElement foreign(const pugi::xml_node& element);
void writeForeign(const MSPForeignElement& element, pugi::xml_node& parent);
qsizetype countForeign(const MSPForeignElement& element);

template <class T>
void readChildren(T& object, const pugi::xml_node& element)
{
    const auto& elementClass = T::elementClass();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const MSPBinding<T>* binding = elementClass.find(localName(child));
        if (!binding || !binding->read(object, child))
            object.foreign.push_back(foreign(child));
    }
}

template <class T>
void writeChildren(const T& object, pugi::xml_node& element)
{
    for (const auto& binding : T::elementClass().bindings())
        binding.write(object, element, binding.name);
    for (const auto& element_ : object.foreign)
        writeForeign(element_, element);
}

// The elements below the object's own element.
template <class T>
qsizetype countChildren(const T& object)
{
    qsizetype count = 0;
    for (const auto& binding : T::elementClass().bindings())
        count += binding.count(object);
    for (const auto& element : object.foreign)
        count += countForeign(element);
    return count;
}

} // namespace MSPMapper

namespace MSPBind {

template <class Member>
struct MemberOf;
template <class Class, class Value>
struct MemberOf<Value Class::*> {
    using Object = Class;
    using Type = Value;
};

template <auto Member>
using ObjectOf = typename MemberOf<decltype(Member)>::Object;

// A text the schema bounds to `MaxLength` characters (0: unbounded).
template <auto Member, qsizetype MaxLength = 0>
MSPBinding<ObjectOf<Member>> text(const char* name)
{
    using T = ObjectOf<Member>;
    return {name,
            [](T& object, const pugi::xml_node& element) {
        if (object.*Member || MSPMapper::hasElementChild(element))
            return false;
        object.*Member = MSPMapper::text(element);
        return true;
            },
            [](const T& object, pugi::xml_node& parent, const char* elementName) {
        if (!(object.*Member))
            return;
        if constexpr (MaxLength > 0) {
            // A code unit is at most one character: most texts need no count.
            if ((object.*Member)->size() > MaxLength && MSPMapper::SchemaFit::active()) {
                QString cut = *(object.*Member);
                if (MSPMapper::fitText(cut, MaxLength))
                    MSPMapper::SchemaFit::count(T::elementClass().elementName(), elementName, MaxLength);
                MSPMapper::appendText(parent, elementName, cut);
                return;
            }
        }
        MSPMapper::appendText(parent, elementName, *(object.*Member));
    },
        [](const T& object) -> qsizetype { return (object.*Member) ? 1 : 0; }};
}

template <auto Member>
MSPBinding<ObjectOf<Member>> integer(const char* name)
{
    using T = ObjectOf<Member>;
    return {name,
            [](T& object, const pugi::xml_node& element) {
        if (object.*Member || MSPMapper::hasElementChild(element))
            return false;
        std::string joined;
        object.*Member = MSPMapper::parseInteger(MSPMapper::rawText(element, joined));
        return bool(object.*Member);
            },
            [](const T& object, pugi::xml_node& parent, const char* elementName) {
        if (object.*Member)
            parent.append_child(elementName).text().set(MSPMapper::integerText(*(object.*Member)).c_str());
    },
        [](const T& object) -> qsizetype { return (object.*Member) ? 1 : 0; }};
}

template <auto Member>
MSPBinding<ObjectOf<Member>> decimal(const char* name)
{
    using T = ObjectOf<Member>;
    return {name,
            [](T& object, const pugi::xml_node& element) {
        if (object.*Member || MSPMapper::hasElementChild(element))
            return false;
        std::string joined;
        object.*Member = MSPMapper::parseDecimal(MSPMapper::rawText(element, joined));
        return bool(object.*Member);
            },
            [](const T& object, pugi::xml_node& parent, const char* elementName) {
        if (object.*Member)
            parent.append_child(elementName).text().set(MSPMapper::decimalText(*(object.*Member)).c_str());
    },
        [](const T& object) -> qsizetype { return (object.*Member) ? 1 : 0; }};
}

template <auto Member>
MSPBinding<ObjectOf<Member>> nested(const char* name)
{
    using T = ObjectOf<Member>;
    using Nested = typename MemberOf<decltype(Member)>::Type::value_type;
    return {name,
            [](T& object, const pugi::xml_node& element) {
        if (object.*Member)
            return false;
        if (MSPMapper::ReadBudget::spend(qint64(sizeof(Nested))))
            MSPMapper::readChildren((object.*Member).emplace(), element);
        return true;
            },
            [](const T& object, pugi::xml_node& parent, const char* elementName) {
        if (!(object.*Member))
            return;
        pugi::xml_node child = parent.append_child(elementName);
        MSPMapper::writeChildren<Nested>(*(object.*Member), child);
    },
        [](const T& object) -> qsizetype {
            return (object.*Member) ? 1 + MSPMapper::countChildren<Nested>(*(object.*Member)) : 0;
        }};
}

template <auto Member>
MSPBinding<ObjectOf<Member>> list(const char* name)
{
    using T = ObjectOf<Member>;
    using Item = typename MemberOf<decltype(Member)>::Type::value_type;
    return {name,
            [](T& object, const pugi::xml_node& element) {
        auto& items = object.*Member;
        // Room for the repeats that follow is made once: growing a list of
        // large elements step by step moves every one of them again and again.
        if (items.empty())
            items.reserve(MSPMapper::repeatsFrom(element, MSPMapper::ReadBudget::left() / qint64(sizeof(Item))));
        if (MSPMapper::ReadBudget::spend(qint64(sizeof(Item))))
            MSPMapper::readChildren(items.emplace_back(), element);
        return true;
            },
            [](const T& object, pugi::xml_node& parent, const char* elementName) {
        for (const Item& item : object.*Member) {
            pugi::xml_node child = parent.append_child(elementName);
            MSPMapper::writeChildren<Item>(item, child);
        }
    },
        [](const T& object) -> qsizetype {
            qsizetype count = 0;
            for (const Item& item : object.*Member)
                count += 1 + MSPMapper::countChildren<Item>(item);
            return count;
        }};
}

} // namespace MSPBind
