/*
 * Paints a push button in layers and centres an optional image and the title as one group. The
 * size hint and the painting apply the same rule for the gap: it exists only when there is both an
 * image and a title. Keep the two in step, or the group no longer fits the hinted size.
 */
#include "ButtonCell2.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QPainter>

ButtonCell2::ButtonCell2(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonCell2::setImageName(const QString& name)
{
    m_imageName = name;
    update();
}

QSize ButtonCell2::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSizeF image = ControlGlyphs::size(m_imageName);
    // The 20 is 10 points of margin on each side. A title 40 wide with an image 16 wide gives 40 +
    // 20 + 16 + 4 = 80; the image alone gives 36.
    int width = metrics.horizontalAdvance(text()) + 20;
    if (!image.isEmpty())
        width += static_cast<int>(image.width()) + (text().isEmpty() ? 0 : 4);
    return QSize(width, std::max(22, metrics.height() + 8));
}

void ButtonCell2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    painter.fillRect(frame, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
    // Laid over the fill but under the outline and title, so pressing lightens only the
    // background.
    if (isDown()) {
        // The original's veil is plain white at 30 % in both schemes.
        QColor veil(Qt::white);
        veil.setAlphaF(0.3);
        ThemedPainting::paintFrame(painter, frame, veil, std::nullopt);
    }
    ThemedPainting::paintFrame(painter, frame, std::nullopt,
                               ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2BorderColor")
                                                                 : QStringLiteral("ControlViewType2BorderDisableColor")));

    const QFontMetricsF metrics(font());
    const QSizeF image = ControlGlyphs::size(m_imageName);
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal gap = image.isEmpty() || text().isEmpty() ? 0.0 : 4.0;
    // In a frame 80 wide, an image of 16, the gap of 4 and a title of 40 start at (80 - 60) / 2 =
    // 10; the title then starts at 30.
    qreal left = (frame.width() - (image.width() + gap + textWidth)) / 2.0;
    if (!image.isEmpty()) {
        ControlGlyphs::paint(painter, m_imageName, QRectF(QPointF(left, (frame.height() - image.height()) / 2.0 + 1.0), image));
        // From here on, left is the title's start; without an image it stays at the group's start.
        left += image.width() + gap;
    }
    painter.setFont(font());
    painter.setPen(ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2FontColor")
                                                     : QStringLiteral("ControlViewType2FontDisableColor")));
    painter.drawText(QRectF(left, (frame.height() - metrics.height()) / 2.0 + 1.0, textWidth + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, frame);
}
