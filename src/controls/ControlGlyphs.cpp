/*
 * Maps image names to small vector drawings. A name's beginning selects the shape and its size,
 * the ending "_inactive" selects the disabled colours, and "checked" within a check box or radio
 * name selects the filled form. Callers ask size() for the natural size, build a rectangle from it
 * and pass that to paint(), which chooses the helper. The helpers change pen and brush freely,
 * since paint() saves and restores the painter around them.
 */
#include "ControlGlyphs.h"

#include "ThemedPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace {

bool inactive(const QString& name)
{
    return name.endsWith(QStringLiteral("_inactive"));
}

// Strokes an open angle with its tip at the top or the bottom. In an 8 by 5 rectangle the inset is
// 1, so the angle is 7 wide and 3 high, which leaves room for the round line ends.
void paintChevron(QPainter& painter, const QRectF& rect, bool up, const QColor& color)
{
    QPainterPath path;
    const qreal inset = rect.height() * 0.2;
    const QRectF box = rect.adjusted(0.5, inset, -0.5, -inset);
    if (up) {
        path.moveTo(box.left(), box.bottom());
        path.lineTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.bottom());
    } else {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.right(), box.top());
    }
    painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void paintCheckBox(QPainter& painter, const QRectF& rect, bool checked, bool disabled)
{
    // Half a point in on each side, so the 1-point outline stays inside the rectangle.
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = ThemedPainting::color(disabled ? QStringLiteral("ControlViewType1FontDisableColor")
                                                         : QStringLiteral("ControlViewType2FontSelectColor"));
    const QColor border = ThemedPainting::color(disabled ? QStringLiteral("ControlViewType1BorderDisableColor")
                                                         : QStringLiteral("ControlViewType1BorderColor"));
    const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
    painter.setPen(QPen(checked ? accent : border, 1.0));
    painter.setBrush(checked ? accent : fill);
    painter.drawRoundedRect(box, 3, 3);
    if (checked) {
        // The tick is placed by shares of the box, so it scales with it. In a 14-point image the
        // box is 13 wide and the tick's low point lies near x = 6.1, y = 9.9. It takes the fill
        // colour to stand out from the accent.
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.3);
        painter.setPen(QPen(fill, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
}

void paintRadio(QPainter& painter, const QRectF& rect, bool checked, bool disabled)
{
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = ThemedPainting::color(disabled ? QStringLiteral("ControlViewType1FontDisableColor")
                                                         : QStringLiteral("ControlViewType2FontSelectColor"));
    const QColor border = ThemedPainting::color(disabled ? QStringLiteral("ControlViewType1BorderDisableColor")
                                                         : QStringLiteral("ControlViewType1BorderColor"));
    const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
    painter.setPen(QPen(checked ? accent : border, 1.0));
    painter.setBrush(checked ? accent : fill);
    painter.drawEllipse(box);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // In a 14-point image the ring is 13 wide and the dot about 4.7, centred on 7.
        const qreal dot = box.width() * 0.36;
        painter.drawEllipse(QRectF(box.center().x() - dot / 2, box.center().y() - dot / 2, dot, dot));
    }
}

void paintCalendar(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // The top inset is larger than the others to leave room for the two binding strokes, which
    // begin above the sheet. The strokes and day marks use fixed distances, fitted to the 16-point
    // size, and do not scale with the rectangle.
    const QRectF box = rect.adjusted(1.5, 2.5, -1.5, -1.5);
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 2, 2);
    painter.drawLine(QPointF(box.left(), box.top() + 3.5), QPointF(box.right(), box.top() + 3.5));
    painter.drawLine(QPointF(box.left() + 3.5, rect.top() + 1), QPointF(box.left() + 3.5, box.top() + 1.5));
    painter.drawLine(QPointF(box.right() - 3.5, rect.top() + 1), QPointF(box.right() - 3.5, box.top() + 1.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // In a 16-point image the marks start at x = 4, 7.5 and 11 and at y = 8 and 11, below the
    // header line at 6.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRectF(box.left() + 2.5 + column * 3.5, box.top() + 5.5 + row * 3.0, 1.8, 1.5));
}

void paintClock(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const QRectF box = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    // The two hands run from the centre upwards and to the right, showing three o'clock.
    painter.drawLine(box.center(), QPointF(box.center().x(), box.top() + 3));
    painter.drawLine(box.center(), QPointF(box.right() - 3.5, box.center().y()));
}

void paintMagnifier(QPainter& painter, const QRectF& rect, const QColor& color)
{
    // In a 12-point image the lens is about 8.2 across. The handle starts at 0.95 of that along
    // the diagonal, where it meets the rim, and runs to the lower right corner.
    const qreal lens = rect.width() * 0.68;
    painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect.left() + 0.6, rect.top() + 0.6, lens, lens));
    painter.drawLine(QPointF(rect.left() + lens * 0.95, rect.top() + lens * 0.95),
                     QPointF(rect.right() - 0.6, rect.bottom() - 0.6));
}

} // namespace

QSizeF ControlGlyphs::size(const QString& name)
{
    // Matching by prefix gives the active, inactive and checked variants one size, so a control
    // does not shift when its state changes.
    if (name.startsWith(QStringLiteral("dropdown_")))
        return QSizeF(8, 5);
    if (name.startsWith(QStringLiteral("checkbox")) || name.startsWith(QStringLiteral("radiobutton")))
        return QSizeF(14, 14);
    if (name.startsWith(QStringLiteral("icon_working_hours")) || name.startsWith(QStringLiteral("icon_calendar")))
        return QSizeF(16, 16);
    if (name == QStringLiteral("Icon - Search"))
        return QSizeF(12, 12);
    // A default QSizeF is -1 by -1, which isEmpty() counts as empty; contains() relies on that.
    return QSizeF();
}

void ControlGlyphs::paint(QPainter& painter, const QString& name, const QRectF& rect)
{
    // Unknown names must be stopped here, because the last branch below draws the magnifier
    // without testing the name. A new image needs an entry in size() and a branch here.
    if (!contains(name) || rect.isEmpty())
        return;
    const bool disabled = inactive(name);
    const QColor ink = ThemedPainting::color(disabled ? QStringLiteral("ControlViewType1FontDisableColor")
                                                      : QStringLiteral("ControlViewType1FontColor"));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (name.startsWith(QStringLiteral("dropdown_up")))
        paintChevron(painter, rect, true, ink);
    else if (name.startsWith(QStringLiteral("dropdown_down")))
        paintChevron(painter, rect, false, ink);
    else if (name.startsWith(QStringLiteral("checkbox")))
        paintCheckBox(painter, rect, name.contains(QStringLiteral("checked")), disabled);
    else if (name.startsWith(QStringLiteral("radiobutton")))
        paintRadio(painter, rect, name.contains(QStringLiteral("checked")), disabled);
    else if (name.startsWith(QStringLiteral("icon_calendar")))
        paintCalendar(painter, rect, ink);
    else if (name.startsWith(QStringLiteral("icon_working_hours")))
        paintClock(painter, rect, ink);
    else
        paintMagnifier(painter, rect, ink);
    painter.restore();
}
