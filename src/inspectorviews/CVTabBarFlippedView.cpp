/*
 * Fills a widget with a named theme colour, falling back to the inspector's background when no
 * name is set.
 */
#include "CVTabBarFlippedView.h"

#include "ThemedPainting.h"

#include <QPaintEvent>
#include <QPainter>

CVTabBarFlippedView::CVTabBarFlippedView(QWidget* parent)
    : ClipsView(parent)
{
}

void CVTabBarFlippedView::setBackgroundColor(const QString& name)
{
    m_backgroundColor = name;
    update();
}

QString CVTabBarFlippedView::shownBackgroundColor() const
{
    return m_backgroundColor.isEmpty() ? QStringLiteral("InspectorBackgroundColor") : m_backgroundColor;
}

void CVTabBarFlippedView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Fills just the part to be repainted, with the colour looked up afresh.
    painter.fillRect(event->rect(), ThemedPainting::color(shownBackgroundColor()));
}
