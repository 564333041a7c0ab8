#pragma once

#include <QStyledItemDelegate>

// A section header row of the inspectors' lists: its title and the rule
// under it keep their colours when the row is selected.
class HeaderCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
