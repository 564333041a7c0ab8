/*
 * Draws the rows of a contacts list in two forms, chosen by the model's header role: an initial
 * above a thin line, or a name on an optional selection fill. Both share the text colour, the side
 * margins and the cutting of long text, and sizeHint() picks the height by the same role.
 */
#include "TableImportContactsRow.h"

#include "ImportContactsModel.h"
#include "ThemedPainting.h"

#include <QPainter>

void TableImportContactsRow::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const bool header = index.data(ImportContactsModel::IsHeaderRole).toBool();
    const QRect row = option.rect;
    painter->save();
    if (header) {
        painter->setFont(ThemedPainting::systemFont(13, QFont::Normal));
        // In a header from y 0 to 31 the line lies at 28 and the text area below ends at 27, so
        // they do not touch.
        painter->fillRect(QRectF(row.left() + 12, row.bottom() - 3, row.width() - 24, 0.5),
                          ThemedPainting::color(QStringLiteral("TableSeperatorColor")));
    } else {
        // Filled before the text is drawn, or it would cover the name. Headers show no selection.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(row, ThemedPainting::color(QStringLiteral("InspectorBackgroundSelectFillColor")));
        painter->setFont(ThemedPainting::systemFont(13));
    }
    painter->setPen(ThemedPainting::color(QStringLiteral("ImportTableHeaderFontColor")));
    const QRect text = row.adjusted(12, 0, -12, header ? -4 : 0);
    painter->drawText(text, Qt::AlignLeft | (header ? Qt::AlignBottom : Qt::AlignVCenter),
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

QSize TableImportContactsRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool header = index.data(ImportContactsModel::IsHeaderRole).toBool();
    return {option.rect.width(), header ? HeaderHeight : PersonHeight};
}
