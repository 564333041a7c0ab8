#pragma once

#include <QStyledItemDelegate>

// Draws the contacts popover's rows: a header is its initial over a thin
// separator, 32 points high; a person is the name, 23 points high, on the
// selection fill when selected.
class TableImportContactsRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int PersonHeight = 23;
    static constexpr int HeaderHeight = 32;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
