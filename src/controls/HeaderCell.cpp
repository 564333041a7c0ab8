/*
 * Draws a header row without calling the base class's paint, so the style adds no selection
 * background and no selected text colour. Painting and measuring build the same 12
 * point-size-argument demi-bold font, and have to keep doing so for the hint to fit the title.
 */
#include "HeaderCell.h"

#include "ThemedPainting.h"

#include <QPainter>

void HeaderCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QFont font = ThemedPainting::systemFont(12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QRectF row = QRectF(option.rect);
    painter->setFont(font);
    painter->setPen(ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")));
    const QRectF title = row.adjusted(6, 0, -6, -1);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, title.width()));
    painter->fillRect(QRectF(row.left() + 6, row.bottom() + 1 - 1, std::max<qreal>(0, row.width() - 12), 1),
                      ThemedPainting::color(QStringLiteral("TableSeperatorColor")));
    painter->restore();
}

QSize HeaderCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(ThemedPainting::systemFont(12, QFont::DemiBold));
    // The 12 is the margin of 6 on either side of the title in paint. The height never falls below
    // the rectangle the view passes in.
    return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 12,
                 std::max(option.rect.height(), metrics.height() + 10));
}
