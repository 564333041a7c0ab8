/*
 * Paints a bare title with an optional icon, without frame or fill, and adds a mixed state to the
 * on and off that QAbstractButton knows. Mixed is a flag that counts only while the button is
 * unchecked, so the state is read from both together. The state and the pressed look choose the
 * title colour, which paintEvent hands to paintTitle.
 */
#include "RVButtonSelectColor.h"

#include "ThemedPainting.h"

#include <QPainter>

RVButtonSelectColor::RVButtonSelectColor(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A click or setChecked that really changes the button ends mixed here: a mixed button is
    // unchecked, so its next click turns it on.
    connect(this, &QAbstractButton::toggled, this, [this] { m_mixed = false; });
}

QColor RVButtonSelectColor::textColor() const
{
    return m_textColor.value_or(ThemedPainting::color(QStringLiteral("ControlViewType2FontColor")));
}

void RVButtonSelectColor::setTextColor(const std::optional<QColor>& color)
{
    m_textColor = color;
    update();
}

QColor RVButtonSelectColor::selectTextColor() const
{
    return m_selectTextColor.value_or(ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")));
}

void RVButtonSelectColor::setSelectTextColor(const std::optional<QColor>& color)
{
    m_selectTextColor = color;
    update();
}

Qt::CheckState RVButtonSelectColor::state() const
{
    if (isChecked())
        return Qt::Checked;
    return m_mixed ? Qt::PartiallyChecked : Qt::Unchecked;
}

void RVButtonSelectColor::setState(Qt::CheckState state)
{
    // Only a checkable button can toggle, and toggling is how a click leaves mixed.
    if (state == Qt::PartiallyChecked)
        setCheckable(true);
    setChecked(state == Qt::Checked);
    // This has to follow setChecked: going from on to mixed emits toggled, whose handler clears
    // the flag. Going from mixed to off emits nothing, so the flag is cleared here.
    m_mixed = state == Qt::PartiallyChecked;
    update();
}

QColor RVButtonSelectColor::titleColor() const
{
    return state() != Qt::Unchecked || isDown() ? selectTextColor() : textColor();
}

QSize RVButtonSelectColor::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A title 50 wide with a 16 wide icon asks for 50 + 20 + 16 + 4 = 90; an icon alone needs no
    // gap.
    int width = metrics.horizontalAdvance(text()) + 20;
    if (!icon().isNull())
        width += iconSize().width() + (text().isEmpty() ? 0 : 4);
    return QSize(width, std::max(22, metrics.height() + 8));
}

void RVButtonSelectColor::paintTitle(QPainter& painter, const QColor& color, qreal drop) const
{
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(text());
    const QSize iconSize = icon().isNull() ? QSize() : this->iconSize();
    const qreal gap = iconSize.isEmpty() || text().isEmpty() ? 0.0 : 4.0;
    qreal left = (width() - (iconSize.width() + gap + textWidth)) / 2.0;
    if (!iconSize.isEmpty()) {
        icon().paint(&painter, QRect(static_cast<int>(left), static_cast<int>((height() - iconSize.height()) / 2.0 + drop),
                                     iconSize.width(), iconSize.height()),
                     Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        left += iconSize.width() + gap;
    }
    painter.setFont(font());
    painter.setPen(color);
    // The one extra unit of width leaves slack, so that rounding does not clip the end of the
    // title. The drop moves icon and title alike.
    painter.drawText(QRectF(left, (height() - metrics.height()) / 2.0 + drop, textWidth + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}

void RVButtonSelectColor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTitle(painter, titleColor(), 0.0);
    if (hasFocus())
        ThemedPainting::paintFocusRing(painter, QRectF(rect()));
}
