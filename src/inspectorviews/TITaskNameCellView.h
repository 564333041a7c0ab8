#pragma once

#include "TITextCellView.h"

// The title cell of a link row: edits the other item's title in a field
// that takes no control characters and at most 200 characters.
class TITaskNameCellView : public TITextCellView {
    Q_OBJECT
public:
    using TITextCellView::TITextCellView;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
