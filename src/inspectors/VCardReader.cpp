/*
 * Turns the bytes of a vCard file into contact records and warnings. read() converts UTF-16 to
 * UTF-8 and joins physical lines into logical ones, which it hands to Parser::take() with the
 * number of their first line. take() splits a line with parseLine(), follows BEGIN and END with a
 * depth counter and fills the open card. Values stay raw bytes until their ENCODING and then their
 * CHARSET are applied; text escapes are undone last. A bad line costs a warning, not the file.
 * Parser::finish() must follow the last take(), or an unclosed last card would be lost.
 */
#include "VCardReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace {

// VCardReader is no QObject and has no tr() of its own, so the calls below, its members' included,
// find this one; the context string keeps their texts together for translators.
QString tr(const char* text)
{
    return QCoreApplication::translate("VCardReader", text);
}

// One unfolded content line: [group.]NAME;PARAM=VALUE...:VALUE
struct Property {
    QByteArray name; // upper case, without its group
    QList<QPair<QByteArray, QByteArray>> parameters; // keys upper case; 2.1's bare values keyed TYPE or ENCODING
    QByteArray value;

    // Gathers the parts of every parameter with this key, so "TYPE=work;TYPE=cell" and
    // "TYPE=work,cell" both give "work" and "cell". The key must be passed in upper case and the
    // results compared in lower case.
    QList<QByteArray> values(const QByteArray& key) const
    {
        QList<QByteArray> found;
        for (const auto& [k, v] : parameters) {
            if (k == key) {
                for (const QByteArray& part : v.split(','))
                    found.append(part.trimmed().toLower());
            }
        }
        return found;
    }
};

// Splits on `separator` outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator)
{
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted) {
            parts.append(text.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    parts.append(text.mid(begin));
    return parts;
}

// The end of a line's name and parameters: its first ":" outside quotes.
qsizetype headEnd(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

// Gives nothing for a line without a ":" outside quotes or with nothing before it. For example,
// `item1.TEL;WORK;TYPE="cell,voice":555` becomes the name TEL, TYPE "WORK", TYPE "cell,voice" and
// the value 555.
std::optional<Property> parseLine(const QByteArray& line)
{
    const qsizetype colon = headEnd(line);
    if (colon <= 0)
        return std::nullopt;
    Property property;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.front().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    property.name = name;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray& parameter = head.at(i);
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0) {
            const QByteArray bare = parameter.trimmed().toUpper();
            // A bare word is taken for a type unless it is one of these four encodings, so later
            // code can ask for TYPE and ENCODING alike in all versions.
            const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
            property.parameters.append({encoding ? QByteArray("ENCODING") : QByteArray("TYPE"), parameter.trimmed()});
            continue;
        }
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // The quotes have done their work once the head is split; left in, they would stick to the
        // first and last part when values() splits at commas.
        value.replace('"', QByteArray());
        property.parameters.append({parameter.left(equals).trimmed().toUpper(), value});
    }
    property.value = line.mid(colon + 1);
    return property;
}

// Returns bytes, not text, because one character may take several of them: "=C3=A9" gives the two
// bytes that are "é" in UTF-8. An "=" without two hex digits after it is kept as it stands.
QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(byte));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Undoes the text escapes: "\n" and "\N" a line break, "\\", "\,", "\;" and
// "\:" the character itself.
QString unescape(const QString& text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(u'\n') : next);
            continue;
        }
        out.append(c);
    }
    return out;
}

// The components of a structured value (N, ADR), split at ";" that no "\" escapes.
QStringList components(const QString& value)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // The pair is copied whole, backslash included, for unescape() to resolve once the
            // component is complete. Taking both characters at once also makes the ";" in "\\;" a
            // separator, since the backslash before it is itself escaped.
            part.append(c);
            part.append(value.at(++i));
        } else if (c == QLatin1Char(';')) {
            parts.append(unescape(part));
            part.clear();
        } else {
            part.append(c);
        }
    }
    parts.append(unescape(part));
    return parts;
}

// The label of a phone, e-mail or address: "work" or "home" when its TYPE
// says so, else its first type that says more than "preferred" or "voice".
QString labelOf(const Property& property)
{
    const QList<QByteArray> types = property.values("TYPE");
    // These two win wherever they stand: "cell,work" gives "work", while "pref,cell" falls through
    // to the loop below and gives "cell".
    for (const char* plain : {"work", "home"}) {
        if (types.contains(QByteArray(plain)))
            return QString::fromLatin1(plain);
    }
    for (const QByteArray& type : types) {
        if (type != "pref" && type != "voice" && type != "internet" && !type.isEmpty())
            return QString::fromUtf8(type);
    }
    return QString();
}

// Builds contacts from logical lines given in file order. m_depth is 0 between cards, 1 in a card
// and more in a card nested in it; properties are stored at depth 1 only.
class Parser {
public:
    VCardReader::Result result;

    void take(QByteArray line, int number)
    {
        if (line.size() > VCardReader::MaxLineLength) {
            warn(number, tr("longer than 1 MB"));
            return;
        }
        const std::optional<Property> parsed = parseLine(line);
        if (!parsed) {
            // Some writers of 2.1 cards leave the lines of a picture unindented.
            if (!line.trimmed().isEmpty() && m_depth > 0 && !m_inBinary)
                warn(number, tr("not a property"));
            return;
        }
        const Property& property = *parsed;
        const QList<QByteArray> encodings = property.values("ENCODING");
        m_inBinary = encodings.contains("base64") || encodings.contains("b");
        // An AGENT without a value announces a nested card, and just the next property may be its
        // BEGIN. The flag is therefore read and cleared before anything else is decided.
        const bool agentBefore = m_agentOpen;
        m_agentOpen = false;
        if (property.name == "BEGIN" && property.value.trimmed().toUpper() == "VCARD") {
            if (m_depth == 0) {
                open();
            } else if (agentBefore || m_depth > 1) {
                ++m_depth; // a card inside a card: skipped
            } else {
                warn(number, tr("a card begins before the one before it ended"));
                // The unfinished card is kept with what it has gathered so far, and the new one
                // starts at depth 1 again.
                close();
                open();
            }
            return;
        }
        if (property.name == "END" && property.value.trimmed().toUpper() == "VCARD") {
            if (m_depth == 0) {
                warn(number, tr("END without BEGIN"));
                return;
            }
            // Closing a nested card only returns to the outer one, whose later properties are
            // stored again.
            if (--m_depth == 0)
                close();
            return;
        }
        if (m_depth != 1)
            return;
        if (property.name == "AGENT") {
            m_agentOpen = property.value.trimmed().isEmpty();
            return;
        }
        // Leaving before decode() spares the work on large pictures, and an unknown character set
        // in an unused property gives no warning.
        if (property.name != "N" && property.name != "TEL" && property.name != "EMAIL" && property.name != "ADR")
            return; // PHOTO and the rest are never decoded
        const std::optional<QString> value = decode(property, number);
        if (!value)
            return;
        if (property.name == "N") {
            const QStringList parts = components(*value);
            // value() gives an empty string for a missing component, so "N:Doe" is a family name
            // alone. A second N in the same card replaces the first.
            m_card.familyName = parts.value(0).trimmed();
            m_card.givenName = parts.value(1).trimmed();
        } else if (property.name == "TEL") {
            QString number = unescape(*value).trimmed();
            // Version 4.0 may write a number as a URI: "tel:+1-555" is stored as "+1-555".
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number.remove(0, 4);
            if (!number.isEmpty())
                m_card.phoneNumbers.push_back({labelOf(property), number});
        } else if (property.name == "EMAIL") {
            const QString address = unescape(*value).trimmed();
            if (!address.isEmpty())
                m_card.emailAddresses.push_back({labelOf(property), address});
        } else {
            const QStringList parts = components(*value);
            ContactRecord::PostalAddress address;
            address.label = labelOf(property);
            QStringList street;
            // The standard's order is post office box, extended address, street, city, region,
            // postal code, country. The first three become the lines of the street, without the
            // empty ones: ";;1 Main St;Springfield" gives the street "1 Main St" and the city
            // "Springfield".
            for (int part : {0, 1, 2}) {
                if (!parts.value(part).trimmed().isEmpty())
                    street.append(parts.value(part).trimmed());
            }
            address.street = street.join(QLatin1Char('\n'));
            address.city = parts.value(3).trimmed();
            address.state = parts.value(4).trimmed();
            address.postalCode = parts.value(5).trimmed();
            address.country = parts.value(6).trimmed();
            m_card.postalAddresses.push_back(address);
        }
    }

    void finish()
    {
        if (m_depth > 0) {
            result.warnings.append(tr("The last card is not closed by END:VCARD."));
            // However deep the nesting was, the outer card is the one to store, so the depth drops
            // straight to 0.
            m_depth = 0;
            close();
        }
    }

    bool sawCard() const { return m_sawCard; }

private:
    void warn(int number, const QString& why)
    {
        // `why` goes in last, so a "%" in a character set's name from the file isn't taken for a
        // place marker.
        result.warnings.append(tr("Line %1 skipped: %2.").arg(number).arg(why));
    }
    void open()
    {
        m_depth = 1;
        m_card = ContactRecord();
        m_sawCard = true;
    }
    // A card needs one of the two names to become a contact; without either it is just counted,
    // and its phones and addresses are dropped.
    void close()
    {
        if (m_card.familyName.isEmpty() && m_card.givenName.isEmpty())
            ++result.namelessCards;
        else
            result.contacts.push_back(std::move(m_card));
        // The card may have been moved from, so it is replaced before it is used again.
        m_card = ContactRecord();
    }

    // Undoes the transfer encoding first, since the character set describes the bytes beneath it.
    // Without CHARSET the bytes are read as UTF-8; an unknown set skips the property with a
    // warning.
    std::optional<QString> decode(const Property& property, int number)
    {
        QByteArray bytes = property.value;
        const QList<QByteArray> encodings = property.values("ENCODING");
        if (encodings.contains("quoted-printable"))
            bytes = decodeQuotedPrintable(bytes);
        else if (encodings.contains("b") || encodings.contains("base64"))
            bytes = QByteArray::fromBase64(bytes);
        const QList<QByteArray> charsets = property.values("CHARSET");
        if (charsets.isEmpty() || charsets.front() == "utf-8")
            return QString::fromUtf8(bytes);
        QStringDecoder decoder(charsets.front().constData());
        if (!decoder.isValid()) {
            warn(number, tr("unknown character set \"%1\"").arg(QString::fromLatin1(charsets.front())));
            return std::nullopt;
        }
        return QString(decoder.decode(bytes));
    }

    ContactRecord m_card;
    int m_depth = 0;
    bool m_agentOpen = false;
    bool m_inBinary = false;
    bool m_sawCard = false;
};

// Whether the line's parameters name quoted-printable, whose lines end in
// "=" where they go on in the next line.
bool quotedPrintable(const QByteArray& line)
{
    const qsizetype colon = headEnd(line);
    // Looks at the head only, so the words in a value don't count.
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

} // namespace

VCardReader::Result VCardReader::readFile(const QString& path)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = tr("\"%1\" cannot be opened: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    if (file.size() > MaxFileSize) {
        result.error = tr("\"%1\" is larger than 64 MB.").arg(QFileInfo(path).fileName());
        return result;
    }
    // Asks for one byte more than allowed: should the file have grown since the size check, read()
    // sees that it is too large instead of taking a cut-off file for a whole one.
    return read(file.read(MaxFileSize + 1));
}

VCardReader::Result VCardReader::read(const QByteArray& input)
{
    Result result;
    if (input.size() > MaxFileSize) {
        result.error = tr("The file is larger than 64 MB.");
        return result;
    }
    if (input.trimmed().isEmpty()) {
        result.error = tr("The file is empty.");
        return result;
    }
    QByteArray data = input;
    // Files written in UTF-16 carry a byte order mark.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        data = QString(utf16.decode(data.mid(2))).toUtf8();
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
    }
    // This test must follow the conversion above, as plain letters in UTF-16 hold zero bytes.
    if (data.contains('\0')) {
        result.error = tr("The file is not a vCard file: it holds binary data.");
        return result;
    }

    Parser parser;
    QByteArray logical;
    // The physical line where the logical line began, counted from 1 and used in warnings; 0 until
    // there is one.
    int logicalNumber = 0;
    bool logicalTooLong = false;
    bool softBreak = false;
    // Hands on the finished logical line. A line can only be known to be complete when the next
    // one doesn't continue it, so this runs at the start of the next line and once after the loop.
    const auto flush = [&]() {
        if (logicalNumber > 0) {
            if (logicalTooLong)
                parser.result.warnings.append(tr("Line %1 skipped: longer than 1 MB.").arg(logicalNumber));
            else
                parser.take(logical, logicalNumber);
        }
        logical.clear();
        logicalTooLong = false;
    };
    int number = 0;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            end = data.size();
        ++number;
        // A view into `data`, which must stay unchanged during the loop.
        QByteArrayView line(data.constData() + at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const bool folded = !line.isEmpty() && (line.front() == ' ' || line.front() == '\t') && logicalNumber > 0;
        if (folded || (softBreak && logicalNumber > 0)) {
            // A quoted-printable line ending in "=" goes on with the next
            // line as it stands; a folded line drops its one leading blank.
            if (softBreak)
                logical.chop(1);
            const QByteArrayView rest = softBreak ? line : line.sliced(1);
            if (!logicalTooLong) {
                // The limit holds for the joined line. Once it is passed, further folded lines are
                // still swallowed here, so they aren't mistaken for properties.
                if (logical.size() + rest.size() > MaxLineLength)
                    logicalTooLong = true;
                else
                    logical.append(rest);
            }
        } else {
            flush();
            logicalNumber = number;
            if (line.size() > MaxLineLength)
                logicalTooLong = true;
            else
                logical = line.toByteArray();
        }
        // Base64 padding ends in "=" too, so the head has to name quoted-printable. The cheap test
        // for "=" comes first and spares most lines the scan.
        softBreak = !logicalTooLong && logical.endsWith('=') && quotedPrintable(logical);
    }
    flush();
    parser.finish();
    // A file of nameless cards is no error. Without any BEGIN:VCARD, the warnings gathered are
    // dropped and the error alone is returned.
    if (!parser.sawCard()) {
        Result none;
        none.error = tr("The file holds no vCard.");
        return none;
    }
    return std::move(parser.result);
}
