/*
 * Shows one colour as a rounded swatch and lets the user replace it from a popup grid. A left
 * click or one of a few keys leads to showPopover(), which builds popup and grid once and then
 * sizes and places them afresh for each showing. setColor() is the one place that stores a colour,
 * and it also tells the observers, emits the signal and closes the popup. The static
 * drawColorSwatch() functions paint a preset bar and use none of the well's state.
 */
#include "CWColorWell.h"

#include "AppColors.h"
#include "CWColorGridView.h"
#include "NamedColors.h"
#include "ThemedPainting.h"
#include "ObservedKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

// The popup that carries the grid. A press on the well while it is open only
// closes it: the press is not passed on, so the well does not open it anew.
class ColorPopover : public QWidget {
public:
    ColorPopover(CWColorWell* well, CWColorGridView* grid)
        : QWidget(well, Qt::Popup)
        , m_well(well)
    {
        // Adding the grid to this layout makes the popup its parent, and the popup is a child of
        // the well, so deleting the well deletes both.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        grid->show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
        painter.setPen(QPen(ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")), 1.0));
        // The half-point inset keeps the 1-point line wholly inside the popup.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The attribute must be set before the base handler runs, because that handler closes the
        // popup on a press outside it.
        if (m_well && !rect().contains(event->position().toPoint())) {
            const QPoint onWell = m_well->mapFromGlobal(event->globalPosition().toPoint());
            if (m_well->rect().contains(onWell))
                setAttribute(Qt::WA_NoMouseReplay);
        }
        QWidget::mousePressEvent(event);
    }

private:
    QPointer<CWColorWell> m_well;
};

} // namespace

CWColorWell::CWColorWell(QWidget* parent)
    : QWidget(parent)
{
    // What loading the well from its interface file sets up.
    setToolTip(tr("Click to choose a colour."));
    setFocusPolicy(Qt::StrongFocus);
    setColor(NamedColors::shared().color(QStringLiteral("ControlViewType1FillColor")));
    // Points into the well itself until setDelegate() replaces it. The pointer is not owned, so
    // another delegate has to outlive its use here.
    m_delegate = &m_defaultDelegate;
}

CWColorWell::~CWColorWell() = default;

// There is no comparison with the old colour: setting the same one again still notifies and emits.
// The store sits between the will and did calls, so observers can read the old value before and
// the new one after.
void CWColorWell::setColor(const std::optional<Color>& color)
{
    if (!color)
        return;
    willChangeValueForKey(ObservedKeys::color);
    m_color = color;
    didChangeValueForKey(ObservedKeys::color);
    update();
    emit colorWellAction(*color);
    closePopover();
}

QVariant CWColorWell::valueForKey(const QString& key) const
{
    if (key == ObservedKeys::color)
        return m_color ? QVariant(m_color->name()) : QVariant();
    return SafeObservable::valueForKey(key);
}

bool CWColorWell::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void CWColorWell::closePopover()
{
    if (m_popover)
        m_popover->close();
}

QRectF CWColorWell::swatchRect() const
{
    // A 0.5-point border reaches 0.25 to each side of its path, so this inset keeps it inside the
    // widget.
    return QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
}

void CWColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(swatchRect(), 3.0, 3.0);
    if (isEnabled()) {
        // Black first, so a colour with transparency shows as it will on a bar.
        painter.fillPath(outline, Qt::black);
        if (m_color)
            painter.fillPath(outline, ThemedPainting::toQColor(*m_color));
        painter.setPen(QPen(ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")), 0.5));
    } else {
        painter.fillPath(outline, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
        QColor border = ThemedPainting::color(QStringLiteral("ControlViewType1BorderDisableColor"));
        border.setAlphaF(0.5f * border.alphaF());
        painter.setPen(QPen(border, 0.5));
    }
    // The ring replaces the border pen chosen above; the path is still stroked only once.
    if (hasFocus()) {
        QColor ring = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
        painter.setPen(QPen(ring, 1.5));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void CWColorWell::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void CWColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Cleared whichever button was released, so one press can count for one release at most.
    const bool pressed = std::exchange(m_pressed, false);
    if (!pressed || !isEnabled() || event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    // The well itself, or the square of its height beside its right edge.
    const bool onWell = point.x() >= 0.0 && point.x() < width() + height() && point.y() >= 0.0
                        && point.y() < height();
    // A well 40 wide and 20 high accepts x from 0 to just under 60.
    if (!onWell)
        return;
    if (isPopoverShown()) {
        closePopover();
        return;
    }
    showPopover(point.toPoint());
}

void CWColorWell::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Accepted even while the popup is open, so the key does not travel on to the parent
        // widget.
        event->accept();
        if (!isPopoverShown())
            showPopover(QPoint(width() / 2, height()));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CWColorWell::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled well must not keep offering colours, so an open popup goes with the enabled
        // state.
        if (!isEnabled())
            closePopover();
        update();
    }
    QWidget::changeEvent(event);
}

void CWColorWell::showPopover(const QPoint& anchor)
{
    // Grid and popup are made on the first click and kept for every later showing.
    if (!m_colorGridView) {
        m_colorGridView = new CWColorGridView;
        m_colorGridView->setColorWell(this);
        m_popover = new ColorPopover(this, m_colorGridView);
    }
    QWidget* popover = m_popover;
    // Asked for at every showing, so the popup follows a grid whose size has changed since.
    const QSize size = m_colorGridView->intrinsicContentSize();
    popover->setFixedSize(size);
    // Below the release point, centred on it, kept on the screen.
    QPoint topLeft = mapToGlobal(anchor) + QPoint(-size.width() / 2, 4);
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // With 0 to 1919 available and a popup 200 wide, the left edge stays within 0 to 1719. The
        // inner max() matters for a popup wider than the screen: std::clamp is undefined when its
        // upper limit is below its lower one.
        topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - size.width())));
        // With the bottom at 1079, an anchor at 1000 and a height of 120, the popup would end at
        // 1124, so its top moves to 1000 - 120 - 4 = 876.
        if (topLeft.y() + size.height() > available.bottom())
            topLeft.setY(mapToGlobal(anchor).y() - size.height() - 4);
    }
    popover->move(topLeft);
    popover->show();
    m_colorGridView->setFocus(Qt::PopupFocusReason);
}

double CWColorWell::completedFraction(int k)
{
    // Draws 0 and 1 both give the whole bar, which also avoids a division by zero; 4 gives a
    // quarter.
    const int d = k >= 2 ? k : 1;
    return 1.0 / double(d);
}

void CWColorWell::drawColorSwatch(QPainter& painter, const QRectF& frame, const Color& color,
                                  const std::optional<Color>& borderColor, bool shouldDrawBorder)
{
    drawColorSwatch(painter, frame, color, borderColor, shouldDrawBorder, QRandomGenerator::global()->bounded(10));
}

void CWColorWell::drawColorSwatch(QPainter& painter, const QRectF& frame, const Color& color,
                                  const std::optional<Color>& borderColor, bool shouldDrawBorder, int k)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(frame, 2.0, 2.0);
    painter.fillPath(bar, ThemedPainting::toQColor(color));
    if (const auto complite = AppColors::shared().compliteColorFrom(color)) {
        // A frame 60 wide with k = 4 gets a completed part 15 wide, measured from the left.
        const QRectF done(frame.left(), frame.top(), frame.width() * completedFraction(k), frame.height());
        painter.fillRect(done, ThemedPainting::toQColor(*complite));
    }
    // Stroked last, so that the completed part does not cover the border.
    if (shouldDrawBorder && borderColor) {
        painter.setPen(QPen(ThemedPainting::toQColor(*borderColor), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(bar);
    }
    painter.restore();
}
