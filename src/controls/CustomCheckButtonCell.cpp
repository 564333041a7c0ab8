/*
 * Draws a check box from two image names, one for off and one for on, which updateImages() picks
 * by the enabled state. They are renewed on an enabled change, and currentImageName() then chooses
 * between them by the check state, for this class and for subclasses that paint differently.
 */
#include "CustomCheckButtonCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QEvent>
#include <QPainter>

CustomCheckButtonCell::CustomCheckButtonCell(QWidget* parent)
    : QCheckBox(parent)
{
    updateImages();
}

void CustomCheckButtonCell::updateImages()
{
    // Our desktop stands where the original's newer systems do: their images.
    m_offImage = isEnabled() ? QStringLiteral("checkbox_11") : QStringLiteral("checkbox_inactive");
    m_onImage = isEnabled() ? QStringLiteral("checkbox_checked_11") : QStringLiteral("checkbox_checked_inactive");
    update();
}

void CustomCheckButtonCell::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        updateImages();
    QCheckBox::changeEvent(event);
}

QString CustomCheckButtonCell::currentImageName() const
{
    // A partially checked box also gets the on image, since only Qt::Unchecked selects the other.
    return checkState() == Qt::Unchecked ? m_offImage : m_onImage;
}

QSize CustomCheckButtonCell::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSizeF image = ControlGlyphs::size(m_offImage);
    // A title 50 wide and 16 high with the 14-point box gives 14 + 4 + 50 = 68 by 18, and the 5
    // added below makes it 73 by 18. The gap of 4 must match the one in paintEvent().
    const QSize natural(static_cast<int>(image.width()) + 4 + metrics.horizontalAdvance(text()),
                        std::max(static_cast<int>(image.height()), metrics.height()) + 2);
    return QSize(natural.width() + 5, natural.height());
}

void CustomCheckButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF image = ControlGlyphs::size(currentImageName());
    const QRectF box(QPointF(0, (height() - image.height()) / 2.0), image);
    ControlGlyphs::paint(painter, currentImageName(), box);
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1FontColor")
                                                     : QStringLiteral("ControlViewType1FontDisableColor")));
    // The title starts 4 points after the box, at x = 18 for a 14-point image.
    painter.drawText(QRectF(box.right() + 4, ThemedPainting::centredTop(height(), metrics.height(), 0.0), width() - box.right() - 4, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 5);
}
