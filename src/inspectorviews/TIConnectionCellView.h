#pragma once

#include "TITextCellView.h"

// The link-type cell of a link row: a menu of the four types that changes
// the link's type when one is chosen.
class TIConnectionCellView : public TITextCellView {
    Q_OBJECT
public:
    using TITextCellView::TITextCellView;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
