/*
 * Draws an assignment row as two lines of text, the title above a dimmer detail, and asks for a
 * row high enough for both.
 */
#include "TIResourceCellView.h"

#include "TIAssignmentTableModel.h"
#include "ThemedPainting.h"

#include <QFontMetrics>

void TIResourceCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect text = option.rect.adjusted(0, 2, 0, -2);
    const QRect title(text.left(), text.top(), text.width(), text.height() / 2);
    // The detail takes what the title leaves, so an odd height loses no pixel: 35 splits into 17
    // and 18.
    const QRect detail(text.left(), title.bottom() + 1, text.width(), text.height() - title.height());
    paintText(painter, title, index.data(Qt::DisplayRole).toString(),
              ThemedPainting::color(QStringLiteral("ControlViewType1FontColor")));
    paintText(painter, detail, index.data(TIAssignmentTableModel::DetailRole).toString(),
              ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor")));
}

QSize TIResourceCellView::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const QFontMetrics metrics(ThemedPainting::systemFont(13));
    // Of the six extra pixels, paint() spends four on its margins.
    return QSize(200, 2 * metrics.height() + 6);
}
