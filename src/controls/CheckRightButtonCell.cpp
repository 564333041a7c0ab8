/*
 * Paints the check box as a mirror image of its base class: the box is placed first, against the
 * right edge, and the title gets what is left. State and image names come from the base class.
 */
#include "CheckRightButtonCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QPainter>

void CheckRightButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString name = currentImageName();
    const QSizeF image = ControlGlyphs::size(name);
    const QRectF box(QPointF(imageLeft(width(), image.width()), (height() - image.height()) / 2.0), image);
    ControlGlyphs::paint(painter, name, box);
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1FontColor")
                                                     : QStringLiteral("ControlViewType1FontDisableColor")));
    // At a width of 120 a 14-point box starts at 106, leaving 102 for the title; max() stops a
    // narrow control from giving a negative width.
    const QRectF title(0, ThemedPainting::centredTop(height(), metrics.height(), 0.0), std::max<qreal>(0, box.left() - 4),
                       metrics.height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, title.width()));
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 5);
}
