/*
 * Paints the calendar list's rows and places the editor for a title. What to draw comes from the
 * model's roles: the kind picks the branch in paint, and the default and base flags pick the label
 * and the glyph. Painting and editing share titleRect, so the field opens where the title stood.
 * Row heights come from the model as well, through sizeHint.
 */
#include "RVCalendarsTableDelegate.h"

#include "RVCalendarDictionaryItem.h"
#include "RVCalendarsTableModel.h"
#include "ThemedPainting.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int GlyphLeft = 12;
constexpr int GlyphSize = 14;
// 12 + 14 + 8 = 34 pixels from the row's left edge.
constexpr int TitleLeft = GlyphLeft + GlyphSize + 8;

RVCalendarDictionaryItem::Kind kindOf(const QModelIndex& index)
{
    return static_cast<RVCalendarDictionaryItem::Kind>(index.data(RVCalendarsTableModel::KindRole).toInt());
}

} // namespace

// A row 248 wide with the default label keeps 50 + 5 + 8 = 63 pixels free at the right, so its
// title gets 248 - 34 - 63 = 151; without the label it gets 206. A row too narrow for this yields
// width 0, not a negative one.
QRect RVCalendarsTableDelegate::titleRect(const QRect& row, bool isDefault)
{
    const int right = isDefault ? DefaultLabelWidth + DefaultLabelGap + 8 : 8;
    return QRect(row.left() + TitleLeft, row.top(), std::max(0, row.width() - TitleLeft - right), row.height());
}

void RVCalendarsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const QRect row = option.rect;
    // The view uses one painter for many rows, so font, pen and render hints are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (kindOf(index)) {
    case RVCalendarDictionaryItem::Kind::Separator: {
        // Centres a line half a pixel high: in a row 10 high it starts 4.75 below the top.
        const qreal y = row.top() + (row.height() - 0.5) * 0.5;
        painter->fillRect(QRectF(row.left() + 13, y, row.width() - 26, 0.5),
                          ThemedPainting::color(QStringLiteral("RVCalendarsTableSeperator")));
        break;
    }
    case RVCalendarDictionaryItem::Kind::Header:
        painter->setFont(ThemedPainting::systemFont(12, QFont::DemiBold));
        painter->setPen(ThemedPainting::color(QStringLiteral("RVCalendarsTableHeaderTitle")));
        painter->drawText(row.adjusted(12, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        break;
    case RVCalendarDictionaryItem::Kind::Calendar: {
        if (option.state & QStyle::State_Selected)
            ThemedPainting::paintFrame(*painter, QRectF(row).adjusted(3, 1, -3, -1),
                                       ThemedPainting::color(QStringLiteral("RVCalendarsTableCellSelectBackground")),
                                       ThemedPainting::color(QStringLiteral("RVCalendarsTableCellSelectBorder")), 0.5);
        const QColor ink = ThemedPainting::color(QStringLiteral("RVCalendarsTableTitle"));
        const bool base = index.data(RVCalendarsTableModel::BaseCalendarRole).toBool();
        paintGlyph(*painter, QRectF(row.left() + GlyphLeft, row.center().y() - GlyphSize / 2.0, GlyphSize, GlyphSize),
                   base, ink);
        const bool isDefault = index.data(RVCalendarsTableModel::DefaultRole).toBool();
        const QRect title = titleRect(row, isDefault);
        // The font has to be set before the title is elided, because fontMetrics() measures with
        // the painter's current font.
        painter->setFont(ThemedPainting::systemFont(13));
        painter->setPen(ink);
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, title.width()));
        if (isDefault) {
            painter->setFont(ThemedPainting::systemFont(12));
            painter->setPen(ThemedPainting::color(QStringLiteral("RVCalendarsTableDefault")));
            // QRect::right() is the last pixel inside, one less than left + width. In the 248 wide
            // row the title ends at 184, so the label covers 189 to 238 and leaves 9 pixels at the
            // edge.
            const QRect label(title.right() + DefaultLabelGap, row.top(), DefaultLabelWidth, row.height());
            painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, tr("default"));
        }
        break;
    }
    }
    painter->restore();
}

void RVCalendarsTableDelegate::paintGlyph(QPainter& painter, const QRectF& box, bool base, const QColor& ink)
{
    painter.save();
    painter.setPen(QPen(ink, 1.1));
    painter.setBrush(Qt::NoBrush);
    if (base) {
        // A sheet of a wall calendar: a frame, its title bar and two rings.
        const QRectF sheet = box.adjusted(1, 2, -1, -1);
        // In a 14 pixel box the sheet is 12 by 11 and starts 2 below the top, which leaves room
        // for the rings to stick out.
        painter.drawRoundedRect(sheet, 2, 2);
        painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 3), ink);
        painter.drawLine(QPointF(sheet.left() + 3, box.top()), QPointF(sheet.left() + 3, sheet.top() + 2));
        painter.drawLine(QPointF(sheet.right() - 3, box.top()), QPointF(sheet.right() - 3, sheet.top() + 2));
    } else {
        // A person: head and shoulders.
        painter.drawEllipse(QRectF(box.center().x() - 3, box.top() + 1, 6, 6));
        QPainterPath shoulders;
        // In a 14 pixel box the curve starts 13.5 below the top and peaks at 0.25 * 13.5 + 0.75 *
        // 8 = 9.375, clear of the head, which ends at 7.
        shoulders.moveTo(box.left() + 1.5, box.bottom() - 0.5);
        shoulders.cubicTo(box.left() + 2, box.top() + 8, box.right() - 2, box.top() + 8, box.right() - 1.5,
                          box.bottom() - 0.5);
        painter.drawPath(shoulders);
    }
    painter.restore();
}

// Width is the view's matter; the height is the one the model gives for the row's kind.
QSize RVCalendarsTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(option.rect.width(), index.data(Qt::SizeHintRole).toSize().height());
}

QWidget* RVCalendarsTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex&) const
{
    // The base delegate fills this field from the model and writes it back through QLineEdit's
    // text property, so no setEditorData or setModelData is needed here.
    auto* editor = new QLineEdit(parent);
    editor->setFont(ThemedPainting::systemFont(13));
    editor->setFrame(false);
    return editor;
}

void RVCalendarsTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const
{
    const QRect title = titleRect(option.rect, index.data(RVCalendarsTableModel::DefaultRole).toBool());
    // The field starts 2 pixels left of the title and is 8 lower in height than the row, 4 at each
    // end.
    editor->setGeometry(title.adjusted(-2, 4, 0, -4));
}
