#pragma once

#include "TITextCellView.h"

// The resource cell of an assignment row: the resource's title and, below
// it, what is assigned ("100% assigned"). A click on the row opens the
// amount popover of a task.
class TIResourceCellView : public TITextCellView {
    Q_OBJECT
public:
    using TITextCellView::TITextCellView;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
