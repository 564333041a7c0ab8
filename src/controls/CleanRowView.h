#pragma once

#include <QStyledItemDelegate>

// Rows without selection highlight or background of their own, parted by a
// hairline in "TableSeperatorColor" along each row's bottom edge.
class CleanRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The separator of a row occupying `rowRect`: the last half point.
    static QRectF separatorRect(const QRectF& rowRect);
};
