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
    const QColor color = foreground.canConvert<QColor>() ? foreground.value<QColor>()
                                                         : ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    paintText(painter, option.rect, index.data(Qt::DisplayRole).toString(), color);
}

void TITextCellView::paintText(QPainter* painter, const QRect& rect, const QString& text, const QColor& color) const
{
    if (text.isEmpty())
        return;
    static const QFont font = ThemedPainting::systemFont(13);
    if (m_laidOut.size() > MaxLaidOut)
        m_laidOut.clear();
    auto found = m_laidOut.find(text);
    if (found == m_laidOut.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = m_laidOut.insert(text, laidOut);
    }
    const QRect area = rect.adjusted(Inset, 0, -Inset, 0);
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    const QSizeF size = found->size();
    if (size.width() <= area.width()) {
        painter->drawStaticText(QPointF(area.left(), area.top() + (area.height() - size.height()) / 2.0), *found);
    } else {
        const QFontMetrics metrics(font);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

void TITextCellView::paintGlyph(QPainter* painter, const QRect& rect, const QString& look,
                                const std::function<void(QPainter&, const QRectF&)>& draw) const
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("%1/%2x%3@%4").arg(look).arg(rect.width()).arg(rect.height()).arg(ratio);
    auto found = m_glyphs.find(key);
    if (found == m_glyphs.end()) {
        QPixmap picture(rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter glyph(&picture);
        glyph.setRenderHint(QPainter::Antialiasing);
        draw(glyph, QRectF(QPointF(0, 0), QSizeF(rect.size())));
        glyph.end();
        found = m_glyphs.insert(key, picture);
    }
    painter->drawPixmap(rect.topLeft(), *found);
}
