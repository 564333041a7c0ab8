#pragma once

#include "TITextCellView.h"

// The delete cell of the link and assignment rows: a round minus button.
// The table's click on it deletes the row's link or assignment.
class TIDeleteCellView : public TITextCellView {
    Q_OBJECT
public:
    using TITextCellView::TITextCellView;

    static QRect buttonRect(const QRect& cell);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
