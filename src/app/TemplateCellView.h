#pragma once

#include <QStyledItemDelegate>

// How a row of the template list looks: no background of its own, a
// selected row filled edge to edge in light grey, the name in dark text,
// clipped to the row.
class TemplateCellView : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int RowHeight = 25;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
