#pragma once

#include <QStyledItemDelegate>

// Draws the calendar list's rows: section headers, the separator line and
// calendar rows with their kind's glyph, title, "default" label and rounded
// selection; a base calendar's title is edited in a plain line field.
class RVCalendarsTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int DefaultLabelWidth = 50;
    static constexpr int DefaultLabelGap = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Where a calendar row draws its title: right of the glyph, left of the
    // default label when the row has one.
    static QRect titleRect(const QRect& row, bool isDefault);

private:
    static void paintGlyph(QPainter& painter, const QRectF& box, bool base, const QColor& ink);
};
