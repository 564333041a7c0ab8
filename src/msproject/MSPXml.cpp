/*
 * Turns the bytes of an MSPDI file into the project model and the model back into XML text, with
 * pugixml doing the parsing and printing. Reading is a row of gates, from the cheapest to the
 * dearest: size, well-formedness, document type, root and namespace, bounds, and only then the
 * mapping to the model under a memory budget. The first gate that fails ends the reading with an
 * error code and a message. Writing builds a document from the model and saves it as UTF-8,
 * optionally while a schema fit records the texts that were cut.
 */
#include "MSPXml.h"

#include "MSPElementMapper.h"
#include "MSPLog.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

namespace {

// Leaves the project unset, so a failed result carries only the code and the message.
MSPXmlReadResult failure(MSPXmlError error, const QString& message)
{
    MSPXmlReadResult result;
    result.error = error;
    result.message = message;
    return result;
}

// 1-based line of a byte offset, for the message.
qint64 lineAt(const QByteArray& data, qint64 offset)
{
    offset = std::clamp<qint64>(offset, 0, data.size());
    return 1 + std::count(data.constBegin(), data.constBegin() + offset, '\n');
}

// A parse error in the last piece of markup means the text stops inside the
// document: truncated rather than malformed.
bool stopsShort(const QByteArray& data, const pugi::xml_parse_result& parsed)
{
    // These are the errors that markup broken off halfway can cause. Others, such as running out
    // of memory, say nothing about where the text ends.
    switch (parsed.status) {
    case pugi::status_unrecognized_tag:
    case pugi::status_end_element_mismatch:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
    case pugi::status_bad_attribute:
    case pugi::status_bad_pcdata:
    case pugi::status_bad_cdata:
    case pugi::status_bad_comment:
    case pugi::status_bad_pi:
        break;
    default:
        return false;
    }
    // pugixml stops at or just before the point it could not go on from; when
    // no markup closes after it, the text simply ends there.
    const qint64 from = std::min<qint64>(qint64(parsed.offset) + 1, data.size());
    // For an error at offset 19 of 20 bytes the search starts at 20, finds nothing, and the file
    // counts as truncated. A ">" further on means that markup continues after the error, so the
    // file is malformed instead.
    return data.indexOf('>', from) < 0;
}

// The namespace the element's name belongs to, from its own or its
// ancestors' declarations.
std::string_view namespaceOf(const pugi::xml_node& element)
{
    // "p:Project" looks for the attribute "xmlns:p", and a plain "Project" for "xmlns".
    const std::string_view name(element.name());
    const auto colon = name.find(':');
    std::string attribute =
        colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
    // Goes from the element upwards, so the nearest declaration wins. The view returned points
    // into the document's memory and must not outlive it; without a declaration it is empty.
    for (pugi::xml_node node = element; node; node = node.parent()) {
        if (const pugi::xml_attribute declared = node.attribute(attribute.c_str()))
            return declared.value();
    }
    return {};
}

// Visits each node before its children and stops at the first limit exceeded. A result without an
// error means that the document passed.
MSPXmlReadResult checkBounds(const pugi::xml_document& document, const MSPXmlLimits& limits)
{
    qint64 elements = 0;
    // Walk without recursion: the depth is what is being checked.
    pugi::xml_node node = document.first_child();
    // The root element is level 1, so a Task within Tasks within Project is at level 3.
    int depth = 1;
    while (node) {
        if (node.type() == pugi::node_element) {
            // Counts first and compares after: exactly the allowed number passes, one more fails.
            if (++elements > limits.maxElements)
                return failure(MSPXmlError::TooManyElements,
                               QStringLiteral("The file holds more than %1 elements.").arg(limits.maxElements));
            if (depth > limits.maxDepth)
                return failure(MSPXmlError::TooDeep,
                               QStringLiteral("Elements nest deeper than %1 levels (in <%2>).")
                                   .arg(limits.maxDepth)
                                   .arg(QString::fromUtf8(node.name())));
            // The message leaves the name out, since its length is the very problem.
            if (qint64(std::strlen(node.name())) > limits.maxValueBytes)
                return failure(MSPXmlError::ValueTooLong, QStringLiteral("An element name is too long."));
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                if (qint64(std::strlen(attribute.value())) > limits.maxValueBytes)
                    return failure(MSPXmlError::ValueTooLong,
                                   QStringLiteral("The attribute %1 of <%2> is longer than %3 bytes.")
                                       .arg(QString::fromUtf8(attribute.name()), QString::fromUtf8(node.name()))
                                       .arg(limits.maxValueBytes));
            }
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // The length is in bytes, not characters, so a letter that takes two bytes in UTF-8
            // counts twice.
            if (qint64(std::strlen(node.value())) > limits.maxValueBytes)
                return failure(MSPXmlError::ValueTooLong,
                               QStringLiteral("The text of <%1> is longer than %2 bytes.")
                                   .arg(QString::fromUtf8(node.parent().name()))
                                   .arg(limits.maxValueBytes));
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // From a last child, climb until some ancestor has a next sibling, taking one off the
        // depth for each level. After the last node the climb passes the document itself, whose
        // parent is null, and that ends the outer loop too.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return {};
}

// Stricter than a look at the bit patterns: forms longer than needed, surrogates and codes beyond
// Unicode are refused as well.
bool validUtf8(std::string_view text)
{
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // `extra` is the number of bytes that follow the first, `code` collects the bits of the
        // character, and `least` is the smallest code that needs this length.
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((byte & 0xe0) == 0xc0) {
            extra = 1, code = byte & 0x1f, least = 0x80;
        } else if ((byte & 0xf0) == 0xe0) {
            extra = 2, code = byte & 0x0f, least = 0x800;
        } else if ((byte & 0xf8) == 0xf0) {
            extra = 3, code = byte & 0x07, least = 0x10000;
        } else {
            // A continuation byte without a first byte, or a byte of 0xf8 and above, can't start a
            // character.
            return false;
        }
        // What remains includes the first byte, so it has to be more than `extra`. A three-byte
        // character with only two bytes left is refused here, before the loop could read past the
        // end.
        if (size - i <= std::size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xc0) != 0x80)
                return false;
            // Each following byte adds six bits: for C3 A9 the code goes from 0x03 to 0xC0 | 0x29,
            // which is 0xE9.
            code = code << 6 | (next & 0x3f);
        }
        // C0 80 would give 0, below the 0x80 that two bytes start at, so it is refused as a longer
        // form than needed.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Where a text stands, for the log: the nearest element above it with a UID
// ("Task UID 7"), else its own element.
QString placeOf(const pugi::xml_node& element)
{
    // The element itself is passed over even if it has a UID, as the place wanted is the one above
    // it. For a text in the Name of a Task this finds the Task's UID. The UID is cut to 20
    // characters because it comes from the file and could be any text.
    for (pugi::xml_node node = element; node; node = node.parent()) {
        if (const pugi::xml_node uid = node.child("UID"); uid && node != element)
            return QStringLiteral("%1 UID %2").arg(QString::fromUtf8(MSPMapper::localName(node).data(),
                                                                     qsizetype(MSPMapper::localName(node).size())),
                                                   QString::fromUtf8(uid.text().get()).left(20));
    }
    return QString::fromUtf8(element.name());
}

// The texts that are not UTF-8, counted, and where the first stand.
void findUndecodedTexts(const pugi::xml_document& document, MSPXmlReadResult& result)
{
    // Runs only when the file as a whole failed the UTF-8 check, to find the texts behind that. It
    // walks the tree as the bounds check does, without a depth to keep.
    for (pugi::xml_node node = document.first_child(); node;) {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && !validUtf8(node.value())) {
            // All bad texts are counted, but places are kept only for as many as a log line shows.
            if (result.undecodedTexts++ < MSPLog::ShownExamples)
                result.undecodedPlaces.append(placeOf(node.parent()));
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
}

// Lets pugixml save straight into a byte array, which must outlive the writer.
class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& target)
        : m_target(target)
    {
    }
    // One save may call this several times with consecutive pieces, so each is appended.
    void write(const void* data, size_t size) override
    {
        m_target.append(static_cast<const char*>(data), qsizetype(size));
    }

private:
    QByteArray& m_target;
};

} // namespace

MSPXmlReadResult MSPXml::read(const QByteArray& data, const MSPXmlLimits& limits)
{
    // Comes before parsing, so that an oversized file costs no memory for a tree.
    if (data.size() > limits.maxBytes)
        return failure(MSPXmlError::TooLarge,
                       QStringLiteral("The file is %1 bytes long, more than the %2 bytes a plan may take.")
                           .arg(data.size())
                           .arg(limits.maxBytes));

    pugi::xml_document document;
    // parse_doctype keeps a declaration as a node so that it can be refused;
    // pugixml never reads an external entity nor expands a declared one.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    // pugixml parses a copy of its own here, so `data` stays unchanged and its offsets still serve
    // for the messages below. The encoding is worked out from the bytes.
    const pugi::xml_parse_result parsed =
        document.load_buffer(data.constData(), size_t(data.size()), options, pugi::encoding_auto);
    if (!parsed) {
        // An empty file, or one with nothing but comments, ends here.
        if (parsed.status == pugi::status_no_document_element)
            return failure(MSPXmlError::NotXml, QStringLiteral("The file holds no XML element."));
        // Asked before the general message, because a truncated file gives the same parser errors
        // as a malformed one.
        if (stopsShort(data, parsed))
            return failure(MSPXmlError::Truncated,
                           QStringLiteral("The file ends before its XML is complete (%1).")
                               .arg(QString::fromUtf8(parsed.description())));
        return failure(MSPXmlError::NotXml,
                       QStringLiteral("The file is not well-formed XML: %1 at line %2.")
                           .arg(QString::fromUtf8(parsed.description()))
                           .arg(lineAt(data, parsed.offset)));
    }
    int roots = 0;
    // Goes through all top-level nodes, so a document type is refused before the number of roots
    // is judged.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype)
            return failure(MSPXmlError::DocumentType,
                           QStringLiteral("The file declares a document type, which an MSPDI file never does."));
        if (node.type() == pugi::node_element)
            ++roots;
    }
    // pugixml takes several top-level elements as a fragment; XML allows one.
    if (roots > 1)
        return failure(MSPXmlError::NotXml,
                       QStringLiteral("The file is not well-formed XML: it has %1 root elements.").arg(roots));
    const pugi::xml_node root = document.document_element();
    // Compares the name without its prefix, so a root written as "p:Project" is accepted.
    if (MSPMapper::localName(root) != "Project")
        return failure(MSPXmlError::WrongRoot,
                       QStringLiteral("The root element is <%1>, not <Project>.").arg(QString::fromUtf8(root.name())));
    // Points into `document` and is valid only as long as that is. With no namespace declared it
    // is empty, and the search below then refuses the file.
    const std::string_view uri = namespaceOf(root);
    // Files in the wild vary the scheme (https) and add to the address; the
    // address itself must be there.
    if (uri.find(std::string_view(NamespaceURI).substr(std::strlen("http://"))) == std::string_view::npos)
        return failure(MSPXmlError::WrongNamespace,
                       QStringLiteral("The root element's namespace is \"%1\", not \"%2\".")
                           .arg(QString::fromUtf8(uri.data(), qsizetype(uri.size())), QLatin1String(NamespaceURI)));
    // Has to stand before the mapping, so that the mapper meets only trees within the limits.
    if (MSPXmlReadResult bounds = checkBounds(document, limits); bounds.error != MSPXmlError::None)
        return bounds;

    MSPXmlReadResult result;
    // Without a declaration of another encoding the text is UTF-8; bytes that
    // are not are read with replacement characters, and said so.
    if (parsed.encoding == pugi::encoding_utf8 && !validUtf8(std::string_view(data.constData(), std::size_t(data.size()))))
        findUndecodedTexts(document, result);
    result.project = std::make_unique<MSPProject>();
    // Copied into a string of its own, since the document goes away when this method returns.
    result.project->xmlns = QString::fromUtf8(uri.data(), qsizetype(uri.size()));
    // Not passed to the mapper, but it has to exist before the reading starts and be asked after
    // it.
    MSPMapper::ReadBudget budget(limits.maxModelBytes);
    MSPMapper::readChildren(*result.project, root);
    // A model whose budget ran out is thrown away whole, not returned in part.
    if (budget.spent())
        return failure(
            MSPXmlError::TooLarge,
            QStringLiteral("The file's elements would take more than %1 bytes of memory.").arg(limits.maxModelBytes));
    return result;
}

QByteArray MSPXml::write(const MSPProject& project, const QString& comment)
{
    pugi::xml_document document;
    // The declaration has to be appended first, as nodes are printed in the order they were added.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child(MSPProject::elementClass().elementName());
    // The constant is written, not the namespace the project was read with, so a file that came
    // with a variant of the address goes out with the standard one.
    root.append_attribute("xmlns") = NamespaceURI;
    // The comment is added after this and so stands last within the root, behind the project's own
    // elements.
    MSPMapper::writeChildren(project, root);
    // "--" may not stand in a comment.
    if (!comment.isEmpty())
        root.append_child(pugi::node_comment)
            .set_value(QString(comment).replace(QStringLiteral("--"), QStringLiteral("- -")).toUtf8().constData());

    QByteArray text;
    ByteArrayWriter writer(text);
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return text;
}

// Writes as `write` does and tells the caller which texts were shortened. Cuts are added to what
// `cuts` already holds; null means that nobody asks for them.
QByteArray MSPXml::writeValid(const MSPProject& project, const QString& comment, std::vector<MSPTextCut>* cuts)
{
    // Has to be alive during the write, although it isn't passed on: its cuts are read after the
    // text is made.
    const MSPMapper::SchemaFit fit;
    QByteArray text = write(project, comment);
    if (cuts) {
        for (const MSPMapper::SchemaFit::Cut& cut : fit.cuts())
            cuts->push_back(
                {QString::fromLatin1(cut.parent), QString::fromLatin1(cut.element), cut.maxLength, cut.count});
    }
    return text;
}

qsizetype MSPXml::elementCount(const MSPProject& project)
{
    // The 1 is the root element, which the count of its children leaves out.
    return 1 + MSPMapper::countChildren(project);
}
