/*
 * Paints one colour patch as a clickable button, adding a double ring when it is marked and a
 * dotted line when it has the keyboard focus.
 */
#include "TouchBarColorViewItem.h"

#include "ThemedPainting.h"

#include <QPainter>
#include <QPainterPath>

TouchBarColorViewItem::TouchBarColorViewItem(int index, const Color& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_index(index)
    , m_color(color)
{
    setObjectName(QStringLiteral("swatch%1").arg(index));
    setToolTip(color.name());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TouchBarColorViewItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TouchBarColorViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin of 2 leaves room for the rings: at 40 by 26 the patch is 36 by 22, and the light
    // pen, 3 wide, reaches 1.5 beyond its edge.
    const QRectF bounds = QRectF(rect()).adjusted(2.0, 2.0, -2.0, -2.0);
    QPainterPath patch;
    patch.addRoundedRect(bounds, 6.0, 6.0);
    painter.fillPath(patch, ThemedPainting::toQColor(m_color));
    if (m_selected) {
        // A light ring inside a dark one: seen on light and dark menus alike.
        painter.setPen(QPen(QColor(253, 253, 253), 3.0));
        painter.drawPath(patch);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
        // Half a pixel in, a pen 1 wide fills exactly the outermost pixel and is not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.0, 7.0);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        painter.drawRoundedRect(bounds.adjusted(3.0, 3.0, -3.0, -3.0), 4.0, 4.0);
    }
}
