#include "NDFontTextMeasurer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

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

// More titles than a diagram shows at once; past this the cache starts over
// rather than growing with every edit.
constexpr qsizetype maximumCachedSizes = 100000;

} // namespace

struct NDFontTextMeasurer::Cache {
    // The application font the faces were made from: when it changes, every
    // size measured with the old faces is dropped.
    QFont applicationFont;
    std::array<QFontMetricsF, 2> metrics{QFontMetricsF(QFont()), QFontMetricsF(QFont())};
    // Wrapped sizes by text, face and width; one line's by text and face.
    QHash<WrapKey, QSizeF> wrapped;

    const QFontMetricsF& metricsFor(NDFieldFont face)
    {
        const QFont current = QGuiApplication::font();
        if (current != applicationFont) {
            applicationFont = current;
            metrics = {QFontMetricsF(NDFontTextMeasurer::font(NDFieldFont::regular12)),
                       QFontMetricsF(NDFontTextMeasurer::font(NDFieldFont::light10))};
            wrapped.clear();
        }
        return metrics[face == NDFieldFont::regular12 ? 0 : 1];
    }

    QHash<WrapKey, QSizeF>::const_iterator insert(WrapKey key, QSizeF size)
    {
        if (wrapped.size() >= maximumCachedSizes)
            wrapped.clear();
        return wrapped.insert(std::move(key), size);
    }
};

NDFontTextMeasurer::NDFontTextMeasurer()
    : m_cache(std::make_unique<Cache>())
{
    // Made from the font of that moment, whatever it is.
    m_cache->applicationFont = QGuiApplication::font();
    m_cache->metrics = {QFontMetricsF(font(NDFieldFont::regular12)), QFontMetricsF(font(NDFieldFont::light10))};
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
    const QFontMetricsF& metrics = m_cache->metricsFor(face);
    const bool limited = maxWidth > 0;
    if (!wrap || !limited) {
        // Labels, dates and durations repeat from box to box: one line's
        // width is kept by text and face (width -1).
        WrapKey key{text, face, -1};
        auto found = m_cache->wrapped.constFind(key);
        if (found == m_cache->wrapped.cend())
            found = m_cache->insert(std::move(key), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
        return {limited ? std::min(found->width(), maxWidth) : found->width(), found->height()};
    }
    WrapKey key{text, face, maxWidth};
    if (const auto found = m_cache->wrapped.constFind(key); found != m_cache->wrapped.cend())
        return *found;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, maxWidth, std::numeric_limits<int>::max() / 2.0),
                                               Qt::TextWrapAnywhere, text);
    return *m_cache->insert(std::move(key), QSizeF(std::min(bounds.width(), maxWidth),
                                                   std::max(bounds.height(), metrics.height())));
}
