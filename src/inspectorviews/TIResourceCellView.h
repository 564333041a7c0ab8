#pragma once

#include <QStyledItemDelegate>

// The resource cell of an assignment row: the resource's title and, below
// it, what is assigned ("100% assigned"). A click on the row opens the
// amount popover of a task.
class TIResourceCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
