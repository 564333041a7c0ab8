/*
 * Shows a link's lag as text with a small clock button beside it, and lets the text be edited in
 * place. The editor is filled from the model's edit text, and Up and Down change only the editor's
 * text. The model hears of the result when setModelData runs. Text, editor and button all take
 * their places from buttonRect, so none of them overlap.
 */
#include "TIDurationCellView.h"

#include "ProjectDocument.h"
#include "FieldReading.h"
#include "ProjectSettings.h"
#include "TextFieldClicked.h"
#include "ThemedPainting.h"

#include <QKeyEvent>
#include <QPainter>

TIDurationCellView::TIDurationCellView(ProjectDocument* document, QObject* parent)
    : TITextCellView(parent)
    , m_document(document)
{
}

QRect TIDurationCellView::buttonRect(const QRect& cell)
{
    const int side = 14;
    // In a cell from x 0 to 99 the button covers 83 to 96, which leaves three pixels free at its
    // right.
    return QRect(cell.right() - side - 2, cell.center().y() - side / 2 + 1, side, side);
}

QWidget* TIDurationCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No click handler: a click edits the lag as in any field.
    auto* editor = new TextFieldClicked(parent);
    editor->setFrame(false);
    editor->setFont(ThemedPainting::systemFont(13));
    return editor;
}

void TIDurationCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TIDurationCellView::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // Text equal to the model's is not sent, so a field left as it was makes no setData call.
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text, Qt::EditRole);
}

void TIDurationCellView::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    // The editor gives up 18 pixels: in a cell from 0 to 99 it ends at 81, short of the button at
    // 83, which stays visible and clickable during editing.
    editor->setGeometry(option.rect.adjusted(0, 0, -buttonRect(option.rect).width() - 4, 0));
}

// Item views install their delegate as event filter on each editor, which is how the key presses
// of the open field arrive here.
bool TIDurationCellView::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
            const InspectorFields::Reading<double> read = InspectorFields::readLag(editor->text(), settings);
            // Unreadable text is left for the user to mend; the key does nothing.
            if (read.ok() && settings) {
                // The step is added to what the field says now, so repeated presses add up and
                // typed text counts as the new starting point.
                const double step = InspectorFields::lagStep(settings) * (key == Qt::Key_Up ? 1 : -1);
                editor->setText(settings->parceTimeBufferNSTimeInterval(*read.value + step));
            }
            // Both arrows end here, even when nothing was stepped, so neither the base class nor
            // the editor handles them.
            return true;
        }
    }
    return TITextCellView::eventFilter(watched, event);
}

void TIDurationCellView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text = option;
    // The text is cut short of the button, not drawn under it.
    text.rect.setRight(buttonRect(option.rect).left() - 2);
    TITextCellView::paint(painter, text, index);
    // A row whose link is gone from the plan answers with an invalid value and gets no button.
    if (!index.data(Qt::EditRole).isValid())
        return;
    const QColor ink = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    paintGlyph(painter, buttonRect(option.rect), QStringLiteral("clock ") + ink.name(QColor::HexArgb),
               [&](QPainter& glyph, const QRectF& area) {
                   const QRectF button = area.adjusted(0.5, 0.5, -0.5, -0.5);
                   glyph.setPen(QPen(ink, 1));
                   glyph.drawEllipse(button);
                   // A clock's hands: the lag's own duration popover.
                   const QPointF c = button.center();
                   glyph.drawLine(c, c + QPointF(0, -3.5));
                   glyph.drawLine(c, c + QPointF(2.5, 0));
               });
}
