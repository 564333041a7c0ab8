#include "NDFontTextMeasurer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QTextLayout>
#include <QtMath>

#include <array>
#include <limits>

namespace {

struct WrapKey {
    QString text;
    NDFieldFont font;
    double width;
    bool operator==(const WrapKey& other) const
    {
        return font == other.font && width == other.width && text == other.text;
    }
};

size_t qHash(const WrapKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, static_cast<int>(key.font), key.width);
}

struct Measured {
    QSizeF size;
    // The summed advances of the wrapped lines (at most the text's one-line
    // width); negative when not known.
    double linesAdvance = -1;
};

// More titles than a diagram shows at once; past this the cache starts over
// rather than growing with every edit.
constexpr qsizetype maximumCachedSizes = 100000;

// Text the own wrapping below lays out as the font metrics' bounding box
// does: no control characters (those the metrics replace or expand, line and
// paragraph separators, length variants) and nothing right to left, whose
// paragraph direction the metrics would set apart.
bool isPlainLeftToRight(const QString& text)
{
    // By code point: scripts beyond the first plane (Adlam, Phoenician ...)
    // run right to left too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            u = QChar::surrogateToUcs4(text.at(i), text.at(++i));
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            return false;
        if (u < 0x0590)
            continue;
        switch (QChar::direction(u)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The bounding box the font metrics give for text wrapped at any character
// within `width`, laid out the same way (lines on whole points, the font's
// leading between them), with the lines' summed advances, from one shaping
// of the text.
Measured wrapPlainText(const QString& text, const QFont& font, const QFontMetricsF& metrics, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = metrics.leading();
    double height = -leading;
    double widest = 0;
    double advance = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
        advance += line.horizontalAdvance();
    }
    layout.endLayout();
    return {QSizeF(widest, height), advance};
}

} // namespace

struct NDFontTextMeasurer::Cache {
    // The application font the faces were made from: when it changes, every
    // size measured with the old faces is dropped.
    QFont applicationFont;
    std::array<QFont, 2> fonts;
    std::array<QFontMetricsF, 2> metrics{QFontMetricsF(QFont()), QFontMetricsF(QFont())};
    // Wrapped sizes by text, face and width; one line's by text and face.
    QHash<WrapKey, Measured> measured;
    quint64 generation = 0;

    int faceFor(NDFieldFont face)
    {
        const QFont current = QGuiApplication::font();
        if (current != applicationFont)
            takeFont(current);
        return face == NDFieldFont::regular12 ? 0 : 1;
    }

    void takeFont(const QFont& current)
    {
        applicationFont = current;
        fonts = {NDFontTextMeasurer::font(NDFieldFont::regular12), NDFontTextMeasurer::font(NDFieldFont::light10)};
        metrics = {QFontMetricsF(fonts[0]), QFontMetricsF(fonts[1])};
        measured.clear();
        ++generation;
    }

    QHash<WrapKey, Measured>::const_iterator insert(WrapKey key, Measured value)
    {
        if (measured.size() >= maximumCachedSizes)
            measured.clear();
        return measured.insert(std::move(key), value);
    }

    const Measured& wrapped(const QString& text, int face, double maxWidth)
    {
        WrapKey key{text, face == 0 ? NDFieldFont::regular12 : NDFieldFont::light10, maxWidth};
        if (const auto found = measured.constFind(key); found != measured.cend())
            return *found;
        const QFontMetricsF& fm = metrics[face];
        Measured made;
        if (!text.isEmpty() && isPlainLeftToRight(text)) {
            made = wrapPlainText(text, fonts[face], fm, maxWidth);
        } else {
            made.size = fm.boundingRect(QRectF(0, 0, maxWidth, std::numeric_limits<int>::max() / 2.0),
                                        Qt::TextWrapAnywhere, text)
                            .size();
        }
        made.size = QSizeF(std::min(made.size.width(), maxWidth), std::max(made.size.height(), fm.height()));
        return *insert(std::move(key), made);
    }

    const Measured& oneLine(const QString& text, int face)
    {
        // Labels, dates and durations repeat from box to box: one line's
        // width is kept by text and face (width -1).
        WrapKey key{text, face == 0 ? NDFieldFont::regular12 : NDFieldFont::light10, -1};
        auto found = measured.constFind(key);
        if (found == measured.cend())
            found = insert(std::move(key),
                           {QSizeF(metrics[face].horizontalAdvance(text), metrics[face].height()), -1});
        return *found;
    }
};

NDFontTextMeasurer::NDFontTextMeasurer()
    : m_cache(std::make_unique<Cache>())
{
    // Made from the font of that moment, whatever it is.
    m_cache->takeFont(QGuiApplication::font());
}

NDFontTextMeasurer::~NDFontTextMeasurer() = default;

QFont NDFontTextMeasurer::font(NDFieldFont face)
{
    QFont font = QGuiApplication::font();
    // The boxes' sizes are logical pixels, as everywhere in the views.
    font.setPixelSize(face == NDFieldFont::regular12 ? 12 : 10);
    font.setWeight(face == NDFieldFont::regular12 ? QFont::Normal : QFont::Light);
    return font;
}

QSizeF NDFontTextMeasurer::sizeOfText(const QString& text, NDFieldFont face, double maxWidth, bool wrap) const
{
    const int at = m_cache->faceFor(face);
    const bool limited = maxWidth > 0;
    if (!wrap || !limited) {
        const QSizeF size = m_cache->oneLine(text, at).size;
        return {limited ? std::min(size.width(), maxWidth) : size.width(), size.height()};
    }
    return m_cache->wrapped(text, at, maxWidth).size;
}

bool NDFontTextMeasurer::overflows(const QString& text, NDFieldFont face, double width) const
{
    const int at = m_cache->faceFor(face);
    // No room at all: the one-line width answers, and no wrapped entry is
    // kept under the one-line key (width -1).
    if (width <= 0)
        return m_cache->oneLine(text, at).size.width() > width + overflowMargin;
    // The wrapped lines' advances are part of the text's: when they already
    // overflow, so does the text, and its one-line width is never shaped.
    const Measured& wrapped = m_cache->wrapped(text, at, width);
    if (wrapped.linesAdvance > width + overflowMargin)
        return true;
    return m_cache->oneLine(text, at).size.width() > width + overflowMargin;
}

quint64 NDFontTextMeasurer::generation() const
{
    m_cache->faceFor(NDFieldFont::regular12);
    return m_cache->generation;
}
