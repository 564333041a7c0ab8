/*
 * Paints the button from back to front: fill, outline, title, then the focus ring. The order
 * matters, because the fill covers the whole widget and would hide whatever was drawn before it.
 */
#include "ButtonCell.h"

#include "ThemedPainting.h"

#include <QPainter>

void ButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    painter.fillRect(frame, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
    ThemedPainting::paintFrame(painter, frame, std::nullopt,
                               ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2BorderColor")
                                                                 : QStringLiteral("ControlViewType2BorderDisableColor")));
    paintTitle(painter, titleColor(), 1.0);
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, frame);
}
