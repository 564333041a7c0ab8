/*
 * Draws a combo box entirely by itself while QComboBox still supplies the items, the list and the
 * input handling. Painting asks the virtual colour and arrow methods, so a subclass changes the
 * look without repeating the paint code. The setters only store an optional colour and request a
 * repaint; the theme colour is looked up at each paint, so an unset colour follows the current
 * scheme.
 */
#include "PopUpButtonCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QPainter>

#include <algorithm>

PopUpButtonCell::PopUpButtonCell(QWidget* parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PopUpButtonCell::setFillColor(const std::optional<QColor>& color)
{
    m_fillColor = color;
    update();
}

void PopUpButtonCell::setBorderColor(const std::optional<QColor>& color)
{
    m_borderColor = color;
    update();
}

QColor PopUpButtonCell::effectiveFillColor() const
{
    return m_fillColor.value_or(ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
}

QColor PopUpButtonCell::effectiveBorderColor() const
{
    if (m_borderColor)
        return *m_borderColor;
    return ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1BorderColor")
                                             : QStringLiteral("ControlViewType1BorderDisableColor"));
}

// Only the right edge of the frame is used for placing; the tops are fixed, so the frame has to
// start at y = 0. A frame 22 high gives arrows (22 - 10) / 2 = 6 high, at 4 to 10 and 12 to 18,
// with 4 left below.
PopUpButtonCell::Arrows PopUpButtonCell::arrowRects(const QRectF& frame)
{
    const qreal width = ControlGlyphs::size(QStringLiteral("dropdown_up")).width();
    // A frame lower than 10 points leaves no room: the arrows shrink to nothing.
    const qreal height = std::max<qreal>(0.0, (frame.height() - 10.0) / 2.0);
    const qreal left = frame.right() - 6.0 - width;
    return Arrows{QRectF(left, 4.0, width, height), QRectF(left, 4.0 + height + 2.0, width, height)};
}

QSize PopUpButtonCell::sizeHint() const
{
    const QSize hint = QComboBox::sizeHint();
    // The minimum of 22 keeps room for arrows 6 high even with a small font.
    return QSize(hint.width(), std::max(hint.height(), 22));
}

void PopUpButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    ThemedPainting::paintFrame(painter, frame, effectiveFillColor(), effectiveBorderColor());
    qreal textRight = frame.right() - 6.0;
    if (drawsArrows()) {
        const Arrows arrows = arrowRects(frame);
        const QString suffix = isEnabled() ? QString() : QStringLiteral("_inactive");
        ControlGlyphs::paint(painter, QStringLiteral("dropdown_up") + suffix, arrows.up);
        ControlGlyphs::paint(painter, QStringLiteral("dropdown_down") + suffix, arrows.down);
        // The title ends 4 before the arrows; without arrows it runs to 6 from the frame's edge.
        textRight = arrows.up.left() - 4.0;
    }
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, frame);

    qreal left = 8.0;
    const QIcon icon = itemIcon(currentIndex());
    if (!icon.isNull()) {
        const QSize size = iconSize();
        icon.paint(&painter, QRect(QPoint(static_cast<int>(left), (height() - size.height()) / 2), size));
        left += size.width() + 4.0;
    }
    const QFontMetricsF metrics(font());
    // The original lifts its titles 2 to 3 points to undo the offset its
    // platform adds when it draws a title; Qt draws exactly where asked.
    const qreal top = ThemedPainting::centredTop(frame.height(), metrics.height(), 0.0);
    painter.setFont(font());
    painter.setPen(ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1FontColor")
                                                     : QStringLiteral("ControlViewType1FontDisableColor")));
    // In a narrow control the icon can reach past the arrows, so the width is held at zero instead
    // of going negative.
    const QRectF title(left, top, std::max<qreal>(0.0, textRight - left), metrics.height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(currentText(), Qt::ElideRight, title.width()));
}
