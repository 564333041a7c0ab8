/*
 * Paints cell texts and small glyphs from pictures and layouts kept between repaints. paint()
 * picks text and colour from the model and hands them to paintText(), which subclasses also call
 * directly. Full texts, cut texts and glyphs each have their own cache, filled at the first use of
 * a key.
 */
#include "TITextCellView.h"

#include "ThemedPainting.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Texts kept laid out; the cache starts over beyond this.
constexpr qsizetype MaxLaidOut = 4096;
constexpr int Inset = 4;

} // namespace

void TITextCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // Without a usable colour from the model the theme's font colour is taken.
    const QColor color = foreground.canConvert<QColor>() ? foreground.value<QColor>()
                                                         : ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    paintText(painter, option.rect, index.data(Qt::DisplayRole).toString(), color);
}

void TITextCellView::paintText(QPainter* painter, const QRect& rect, const QString& text, const QColor& color) const
{
    if (text.isEmpty())
        return;
    // Fetched once for the whole run and shared by all instances, so layouts, cutting and drawing
    // agree on the font.
    static const QFont font = ThemedPainting::systemFont(13);
    const auto laidOut = [](const QString& shown) {
        QStaticText result(shown);
        result.setTextFormat(Qt::PlainText);
        result.prepare(QTransform(), font);
        return result;
    };
    // Emptied before the lookup: clearing later would leave the found entry dangling.
    if (m_laidOut.size() > MaxLaidOut)
        m_laidOut.clear();
    auto found = m_laidOut.find(text);
    if (found == m_laidOut.end())
        found = m_laidOut.insert(text, laidOut(text));
    const QRect area = rect.adjusted(Inset, 0, -Inset, 0);
    const QStaticText* shown = &*found;
    // The width compared is the cell's less both insets, so a cell 100 wide has room for 92.
    if (shown->size().width() > area.width()) {
        if (m_cut.size() > MaxLaidOut)
            m_cut.clear();
        const CutKey key{text, area.width()};
        auto cut = m_cut.find(key);
        if (cut == m_cut.end())
            cut = m_cut.insert(key, laidOut(QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width())));
        shown = &*cut;
    }
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->drawStaticText(QPointF(area.left(), area.top() + (area.height() - shown->size().height()) / 2.0), *shown);
    painter->restore();
}

void TITextCellView::paintGlyph(QPainter* painter, const QRect& rect, const QString& look,
                                const std::function<void(QPainter&, const QRectF&)>& draw) const
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const GlyphKey key{look, rect.width(), rect.height(), ratio};
    auto found = m_glyphs.find(key);
    if (found == m_glyphs.end()) {
        // The picture has device pixels: a 14 by 14 glyph at ratio 2 is stored as 28 by 28, while
        // the drawing code still works in 14 by 14.
        QPixmap picture(rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter glyph(&picture);
        glyph.setRenderHint(QPainter::Antialiasing);
        draw(glyph, QRectF(QPointF(0, 0), QSizeF(rect.size())));
        // Painting must end before the picture is copied into the cache.
        glyph.end();
        found = m_glyphs.insert(key, picture);
    }
    painter->drawPixmap(rect.topLeft(), *found);
}
