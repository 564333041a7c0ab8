#pragma once

#include "TITextCellView.h"

class ProjectDocument;

// The lag cell of a link row: the lag as text, typed over in place, and a
// small button at its right that asks for the duration popover. Up and Down
// step the typed lag by a duration's step; the run is stored once, when the
// field ends editing, as one undo step.
class TIDurationCellView : public TITextCellView {
    Q_OBJECT
public:
    TIDurationCellView(ProjectDocument* document, QObject* parent = nullptr);

    // Where the popover button stands in a cell.
    static QRect buttonRect(const QRect& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProjectDocument* m_document;
};
