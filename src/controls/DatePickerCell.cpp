/*
 * Paints a date field from theme colours that are looked up anew on each call, so nothing is
 * cached here and a theme change shows at the next paint. The text variant draws the box first and
 * then writes the date over it in the same frame.
 */
#include "DatePickerCell.h"

#include "ThemedPainting.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

QColor DatePickerCell::textColor(bool enabled)
{
    return ThemedPainting::color(enabled ? QStringLiteral("ControlViewType1FontColor")
                               : QStringLiteral("ControlViewType2FontDisableColor"));
}

QFont DatePickerCell::font()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Light);
    return font;
}

QColor DatePickerCell::fillColor()
{
    return ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
}

QColor DatePickerCell::borderColor(bool enabled)
{
    return ThemedPainting::color(enabled ? QStringLiteral("ControlViewType1BorderColor")
                               : QStringLiteral("ControlViewType1BorderDisableColor"));
}

void DatePickerCell::drawBackground(QPainter& painter, const QRectF& frame, bool enabled)
{
    // The clip and the render hint set below must not leak into the caller's later drawing, hence
    // the save and restore pair.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(frame, 4.0, 4.0);
    painter.fillPath(outline, fillColor());
    // A 0.5 line clipped to the outline: only its inner half shows.
    painter.setClipPath(outline);
    painter.setPen(QPen(borderColor(enabled), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

QRectF DatePickerCell::textRect(const QRectF& frame)
{
    return frame.translated(0.0, -2.0);
}

void DatePickerCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled, const QString& text)
{
    drawBackground(painter, frame, enabled);
    painter.save();
    // The font has to be set before the elision below, which measures with the painter's current
    // font.
    painter.setFont(font());
    painter.setPen(textColor(enabled));
    // A frame of 100 by 20 at the origin gives a text area at x 6, y -2 that is 88 wide; longer
    // text ends in an ellipsis.
    const QRectF textArea = textRect(frame).adjusted(6.0, 0.0, -6.0, 0.0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, int(textArea.width())));
    painter.restore();
}
