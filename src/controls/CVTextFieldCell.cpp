/*
 * Shifts the bounds vertically to where the text starts, keeping their size.
 */
#include "CVTextFieldCell.h"

QRectF CVTextFieldCell::titleRect(const QRectF& bounds, std::optional<qreal> textHeight)
{
    const qreal height = textHeight.value_or(bounds.height());
    QRectF title(bounds);
    // Bounds 24 high starting at 0 with text 16 high give a top of 3.
    title.moveTop((bounds.height() - height) / 2.0 + bounds.top() - 1.0);
    return title;
}
