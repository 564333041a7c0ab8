/*
 * Draws a line edit in theme colours. Each paint first brings the palette up to date, then paints
 * the frame if the background is wanted, and last lets the base class draw its text on top. The
 * enabled state picks the colour names for text and border alike.
 */
#include "RVTextFieldCell.h"

#include "ThemedPainting.h"

#include <QPainter>

RVTextFieldCell::RVTextFieldCell(QWidget* parent)
    : ValidationTextField(parent)
{
    setFont(ThemedPainting::systemFont(13));
    setFrame(false);
    setTextMargins(4, 0, 4, 0);
}

void RVTextFieldCell::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    update();
}

QString RVTextFieldCell::textColorName() const
{
    return isEnabled() ? QStringLiteral("ControlViewType1FontColor") : QStringLiteral("ControlViewType1FontDisableColor");
}

void RVTextFieldCell::paintEvent(QPaintEvent* event)
{
    // The colours are looked up at every paint so a change of colour scheme
    // shows at once; the palette is touched only when it differs.
    const QColor text = ThemedPainting::color(textColorName());
    QPalette colors = palette();
    // Setting a palette schedules another paint, so doing it unconditionally here would keep the
    // widget repainting.
    if (colors.color(QPalette::Text) != text || colors.color(QPalette::Base) != QColor(Qt::transparent)) {
        colors.setColor(QPalette::Active, QPalette::Text, text);
        colors.setColor(QPalette::Inactive, QPalette::Text, text);
        colors.setColor(QPalette::Disabled, QPalette::Text, text);
        // Without a colour group this sets all three groups. The transparent base lets the frame
        // painted below show through.
        colors.setColor(QPalette::Base, Qt::transparent);
        setPalette(colors);
    }
    if (m_drawsBackground) {
        // The painter's scope ends before the base class paints, as a widget takes one active
        // painter at a time.
        QPainter painter(this);
        const QString border = isEnabled() ? QStringLiteral("ControlViewType1BorderColor")
                                           : QStringLiteral("ControlViewType1BorderDisableColor");
        ThemedPainting::paintFrame(painter, QRectF(rect()),
                                   ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")),
                                   ThemedPainting::color(border));
        if (hasFocus())
            ThemedPainting::paintFocusRing(painter, QRectF(rect()));
    }
    ValidationTextField::paintEvent(event);
}
