#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The application's look of a date field: a rounded field-coloured box with a
// hairline border inside it, and the date text in the field font.
class DatePickerCell {
public:
    static QColor textColor(bool enabled);
    static QFont font();
    static QColor fillColor();
    static QColor borderColor(bool enabled);

    // The box only, for a field whose text is drawn by its editor.
    static void drawBackground(QPainter& painter, const QRectF& frame, bool enabled);
    // Box and text, for cells drawn without an editor (tables, printing).
    static void drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled, const QString& text);
    // Where the text goes: the frame lifted by 2, so the text sits where the
    // platform's field puts it, whatever the frame's own position.
    static QRectF textRect(const QRectF& frame);
};
