#pragma once

#include <QStyledItemDelegate>

// Rows that draw no selection and no background: only the cells' content.
class ClearTableRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
