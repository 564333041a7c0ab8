#include "TIResourceCellView.h"

#include "TIAssignmentTableModel.h"
#include "ThemedPainting.h"

#include <QFontMetrics>
#include <QPainter>

void TIResourceCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QFont font = ThemedPainting::systemFont(13);
    const QFontMetrics metrics(font);
    painter->setFont(font);
    const QRect text = option.rect.adjusted(4, 2, -4, -2);
    const QRect title(text.left(), text.top(), text.width(), text.height() / 2);
    const QRect detail(text.left(), title.bottom() + 1, text.width(), text.height() - title.height());
    painter->setPen(ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")));
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, title.width()));
    painter->setPen(ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor")));
    painter->drawText(detail, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(TIAssignmentTableModel::DetailRole).toString(), Qt::ElideRight,
                                         detail.width()));
    painter->restore();
}

QSize TIResourceCellView::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const QFontMetrics metrics(ThemedPainting::systemFont(13));
    return QSize(200, 2 * metrics.height() + 6);
}
