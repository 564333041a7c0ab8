/*
 * Lets a link's type be chosen from a menu inside a table cell. createEditor() builds the menu,
 * setEditorData() selects the current type, and a choice is written through setModelData() before
 * the editor closes. The menu position itself is the stored type, so the order of typeTitles()
 * must match the type numbers.
 */
#include "TIConnectionCellView.h"

#include "TILinkTableModel.h"
#include "ThemedPainting.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>

QWidget* TIConnectionCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QComboBox(parent);
    editor->setFont(ThemedPainting::systemFont(13));
    editor->addItems(TILinkTableModel::typeTitles());
    // A choice is the edit: it commits at once, not when the menu loses focus.
    connect(editor, &QComboBox::activated, this, [this, editor] {
        // Commit comes before close because the value is read from the editor. The casts are
        // needed as createEditor() is const while the signals are not.
        emit const_cast<TIConnectionCellView*>(this)->commitData(editor);
        emit const_cast<TIConnectionCellView*>(this)->closeEditor(editor);
    });
    return editor;
}

void TIConnectionCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A cell without a value converts to 0, which selects the first entry.
    const int type = index.data(Qt::EditRole).toInt();
    // A type outside the four leaves the menu as it was.
    if (type >= 0 && type < 4)
        static_cast<QComboBox*>(editor)->setCurrentIndex(type);
}

void TIConnectionCellView::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, qint64(static_cast<QComboBox*>(editor)->currentIndex()), Qt::EditRole);
}

void TIConnectionCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base cell is painted first so that the chevrons lie on top of it.
    TITextCellView::paint(painter, option, index);
    // The pop-up's chevrons, so the cell reads as a menu.
    const QColor ink = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    // Placed from the right edge: in a cell spanning x 0 to 99, right() is 99 and the box covers
    // 87 to 96.
    const QRect chevrons(option.rect.right() - 12, option.rect.center().y() - 5, 10, 12);
    // The name includes the ink's colour and alpha, so glyphs in different inks get different
    // names.
    paintGlyph(painter, chevrons, QStringLiteral("chevrons ") + ink.name(QColor::HexArgb),
               [&](QPainter& glyph, const QRectF& area) {
                   glyph.setPen(QPen(ink, 1.2));
                   const QPointF c = area.center();
                   QPainterPath path;
                   path.moveTo(c + QPointF(-3, -2));
                   path.lineTo(c + QPointF(0, -5));
                   path.lineTo(c + QPointF(3, -2));
                   path.moveTo(c + QPointF(-3, 2));
                   path.lineTo(c + QPointF(0, 5));
                   path.lineTo(c + QPointF(3, 2));
                   glyph.drawPath(path);
               });
}
