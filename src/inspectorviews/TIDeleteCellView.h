#pragma once

#include <QStyledItemDelegate>

// The delete cell of the link and assignment rows: a round minus button.
// The table's click on it deletes the row's link or assignment.
class TIDeleteCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect buttonRect(const QRect& cell);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
