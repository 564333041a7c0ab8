/*
 * Supplies the pieces the binding templates use to move values between pugixml elements and the
 * fields of element classes. On reading, localName picks the binding, rawText gathers the
 * characters and a parser turns them into a number; an element no binding takes goes to foreign,
 * and writeForeign puts it back after the bound ones. ReadBudget limits the objects a read makes,
 * while SchemaFit switches on and tallies the cutting of texts on writing. Both are reached
 * through a thread-local pointer to the innermost instance, so they must stand on the working
 * thread and be destroyed in reverse order of creation.
 */
#include "MSPElementMapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// XML 1.0 has no way to write most control characters, not even as
// references; readers such as Project's refuse the file. pugixml reads them
// all the same, so they are left out both ways.
bool forbidden(QChar c)
{
    // Tested per UTF-16 unit, so surrogate pairs pass untouched.
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xfffe || code == 0xffff;
}

QString withoutForbidden(QString value)
{
    if (std::any_of(value.begin(), value.end(), forbidden))
        value.removeIf(forbidden);
    return value;
}

QByteArray xmlText(const QString& value)
{
    return withoutForbidden(value).toUtf8();
}

} // namespace

namespace MSPMapper {

std::string_view localName(const pugi::xml_node& element)
{
    const std::string_view name(element.name());
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view rawText(const pugi::xml_node& element, std::string& joined)
{
    const pugi::xml_node first = element.first_child();
    // The common case, one run of text, without copying.
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    joined.clear();
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        // Comments between runs are skipped: "12", a comment, then "34" give "1234".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            joined += child.value();
    }
    return joined;
}

// Bindings for plain values refuse an element with children, which then survives whole as a
// foreign element.
bool hasElementChild(const pugi::xml_node& element)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

QString text(const pugi::xml_node& element)
{
    std::string joined;
    const std::string_view raw = rawText(element, joined);
    return withoutForbidden(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
}

void appendText(pugi::xml_node& parent, const char* name, const QString& value)
{
    // An empty value still gets its element, so it reads back as an empty text and not as an
    // absent one.
    pugi::xml_node child = parent.append_child(name);
    if (!value.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(xmlText(value).constData());
}

std::optional<qint64> parseInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // from_chars accepts a minus sign but no plus, so a plus has to go first.
    if (text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops at the "a" and reads as nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string integerText(qint64 value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string decimalText(double value)
{
    // Fixed notation, since the schema's decimal has no exponent; the longest
    // finite double needs 309 digits before the point and 767 after it.
    char buffer[1100];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string written(buffer, error == std::errc() ? end : buffer);
    // Fixed notation gives whole values no point: 150000 comes out as "150000" and gets its ".0"
    // here.
    if (written.find('.') == std::string::npos)
        written += ".0";
    return written;
}

namespace {
thread_local ReadBudget* currentBudget = nullptr;
}

ReadBudget::ReadBudget(qint64 bytes)
    : m_left(bytes)
    , m_outer(currentBudget)
{
    currentBudget = this;
}

ReadBudget::~ReadBudget()
{
    currentBudget = m_outer;
}

qint64 ReadBudget::left()
{
    const ReadBudget* budget = currentBudget;
    if (!budget)
        return std::numeric_limits<qint64>::max();
    // A refused request leaves m_left as it was, so the flag decides; otherwise lists would still
    // reserve room.
    return budget->m_spent ? 0 : budget->m_left;
}

// The cap keeps a list from reserving more items than the remaining budget could pay for, and ends
// the walk over the siblings early.
std::size_t repeatsFrom(const pugi::xml_node& element, qint64 atMost)
{
    const std::string_view name = localName(element);
    std::size_t count = 0;
    for (pugi::xml_node sibling = element; sibling && qint64(count) < atMost; sibling = sibling.next_sibling()) {
        if (sibling.type() == pugi::node_element && localName(sibling) == name)
            ++count;
    }
    return count;
}

bool ReadBudget::spend(qint64 bytes)
{
    ReadBudget* budget = currentBudget;
    if (!budget)
        return true;
    // One refusal is final: with 100 bytes left, a request for 150 fails, and so does a later one
    // for 10. Only the innermost budget is charged.
    if (budget->m_spent || bytes > budget->m_left) {
        budget->m_spent = true;
        return false;
    }
    budget->m_left -= bytes;
    return true;
}

namespace {
thread_local SchemaFit* currentFit = nullptr;
}

SchemaFit::SchemaFit()
    : m_outer(currentFit)
{
    currentFit = this;
}

SchemaFit::~SchemaFit()
{
    currentFit = m_outer;
}

bool SchemaFit::active()
{
    return currentFit != nullptr;
}

void SchemaFit::count(const char* parent, const char* element, qsizetype maxLength)
{
    if (!currentFit)
        return;
    std::vector<Cut>& cuts = currentFit->m_cuts;
    // A handful of kinds at most: few elements bound their texts.
    for (Cut& known : cuts) {
        // Compared by address, not by content. The pointers are kept uncopied, so the names must
        // outlive this object.
        if (known.parent == parent && known.element == element) {
            ++known.count;
            return;
        }
    }
    cuts.push_back({parent, element, maxLength, 1});
}

bool fitText(QString& value, qsizetype maxLength)
{
    if (value.size() <= maxLength)
        return false;
    value = withoutForbidden(std::move(value));
    qsizetype characters = 0;
    qsizetype at = 0;
    while (at < value.size() && characters < maxLength) {
        const bool pair =
            value.at(at).isHighSurrogate() && at + 1 < value.size() && value.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
        ++characters;
    }
    // More code units than allowed may still be few enough characters. With a limit of 2, "a", a
    // surrogate pair and "b" stop at unit 3 of 4 and are cut, while without the "b" nothing is.
    if (at == value.size())
        return false;
    value.truncate(at);
    return true;
}

MSPForeignElement foreign(const pugi::xml_node& element)
{
    // Charged per element, nested ones included; once refused, the recursion goes no deeper.
    if (!ReadBudget::spend(qint64(sizeof(MSPForeignElement))))
        return {};
    MSPForeignElement kept;
    kept.name = QString::fromUtf8(localName(element).data(), qsizetype(localName(element).size()));
    kept.text = text(element);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            kept.children.push_back(foreign(child));
    }
    return kept;
}

void writeForeign(const MSPForeignElement& element, pugi::xml_node& parent)
{
    // Text goes ahead of the children, because reading joined its runs without their positions.
    pugi::xml_node written = parent.append_child(element.name.toUtf8().constData());
    if (!element.text.isEmpty())
        written.append_child(pugi::node_pcdata).set_value(xmlText(element.text).constData());
    for (const MSPForeignElement& child : element.children)
        writeForeign(child, written);
}

qsizetype countForeign(const MSPForeignElement& element)
{
    // Starts at 1 for the element itself: one with two childless children counts 3.
    qsizetype count = 1;
    for (const MSPForeignElement& child : element.children)
        count += countForeign(child);
    return count;
}

} // namespace MSPMapper
