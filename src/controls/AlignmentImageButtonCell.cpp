/*
 * Paints a button whose image and title are centred as one group. The size hint and the painting
 * both measure the title with the widget's font and the image through ControlGlyphs, so a change
 * to the gap between them must be made in both places. Changing the image repaints the button but
 * does not ask the layout for a new size.
 */
#include "AlignmentImageButtonCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QPainter>

AlignmentImageButtonCell::AlignmentImageButtonCell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void AlignmentImageButtonCell::setImageName(const QString& name)
{
    m_imageName = name;
    update();
}

AlignmentImageButtonCell::Placement AlignmentImageButtonCell::placement(qreal width, qreal imageWidth,
                                                                       qreal titleWidth)
{
    // The group is image, 5 points, title. With width 100, image 16 and title 40, left is (100 -
    // 61) / 2 = 19.5 and the title starts at 40.5, which leaves 19.5 on the right too. A control
    // narrower than the group gives a negative left, so both ends are cut equally.
    const qreal left = (width - (titleWidth + imageWidth + 5.0)) / 2.0;
    return Placement{left, left + imageWidth + 5.0};
}

QSize AlignmentImageButtonCell::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSizeF image = ControlGlyphs::size(m_imageName);
    // The 5 is the gap that placement() puts between image and title; the 20 leaves 10 points on
    // either side.
    return QSize(metrics.horizontalAdvance(text()) + static_cast<int>(image.width()) + 5 + 20,
                 std::max(24, metrics.height() + 8));
}

void AlignmentImageButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    ThemedPainting::paintFrame(painter, frame, std::nullopt,
                               ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2BorderColor")
                                                                 : QStringLiteral("ControlViewType2BorderDisableColor")),
                               1.0);
    const QFontMetricsF metrics(font());
    const QSizeF image = ControlGlyphs::size(m_imageName);
    const qreal titleWidth = metrics.horizontalAdvance(text());
    const Placement place = placement(frame.width(), image.width(), titleWidth);
    ControlGlyphs::paint(painter, m_imageName,
                         QRectF(QPointF(place.imageLeft, (frame.height() - image.height()) / 2.0 + 1.0), image));
    painter.setFont(font());
    QColor title = ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2FontColor")
                                                     : QStringLiteral("ControlViewType2FontDisableColor"));
    // Tested after the enabled state, so a checked button keeps the selection colour even while
    // disabled.
    if (isDown() || isChecked())
        title = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
    painter.setPen(title);
    // The extra point of width keeps rounding from clipping the last letter.
    painter.drawText(QRectF(place.titleLeft, (frame.height() - metrics.height()) / 2.0 + 2.0, titleWidth + 1,
                            metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, frame);
}
