/*
 * Paints a radio button from named glyphs. The enabled state chooses a pair of image names, kept
 * until that state changes, and the checked state picks one of the pair at each paint. Size hint
 * and painting share titleLeft, so the room asked for matches where the title is drawn.
 */
#include "RadioButtonCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QEvent>
#include <QPainter>

RadioButtonCell::RadioButtonCell(QWidget* parent)
    : QRadioButton(parent)
{
    updateImages();
}

void RadioButtonCell::updateImages()
{
    m_offImage = isEnabled() ? QStringLiteral("radiobutton_11") : QStringLiteral("radiobutton_inactive");
    m_onImage = isEnabled() ? QStringLiteral("radiobutton_checked_11") : QStringLiteral("radiobutton_checked_inactive");
    update();
}

void RadioButtonCell::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        updateImages();
    QRadioButton::changeEvent(event);
}

qreal RadioButtonCell::titleLeft() const
{
    // Measured on the off image whatever the checked state, so the title does not shift when the
    // button is checked. An image 14 wide puts the title at 23.
    return ControlGlyphs::size(m_offImage).width() + 4.0 + 5.0;
}

QSize RadioButtonCell::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSizeF image = ControlGlyphs::size(m_offImage);
    // With the title at 23 and a text 60 wide the hint is 23 + 60 + 5 = 88.
    return QSize(static_cast<int>(titleLeft()) + metrics.horizontalAdvance(text()) + 5,
                 std::max(static_cast<int>(image.height()), metrics.height()) + 2);
}

void RadioButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString name = isChecked() ? m_onImage : m_offImage;
    const QSizeF image = ControlGlyphs::size(name);
    // Centred vertically: an image 14 high in a height of 20 starts at 3.
    const QRectF box(QPointF(0, (height() - image.height()) / 2.0), image);
    ControlGlyphs::paint(painter, name, box);
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    painter.setPen(ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType1FontColor")
                                                     : QStringLiteral("ControlViewType1FontDisableColor")));
    painter.drawText(QRectF(titleLeft(), (height() - metrics.height()) / 2.0, width() - titleLeft(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 9);
}
