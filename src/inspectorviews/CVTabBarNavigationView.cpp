/*
 * Paints the strip behind the tabs: a background, then a thin line that runs along the bottom and
 * up around the selected tab, which so looks joined to the content below.
 */
#include "CVTabBarNavigationView.h"

#include "CVTabBarController.h"

#include <QPainter>

CVTabBarNavigationView::CVTabBarNavigationView(CVTabBarController* tabController, QWidget* parent)
    : CVTabBarFlippedView(parent)
    , m_tabController(tabController)
{
    setBackgroundColor(QStringLiteral("InspectorBackgroundFillColor"));
    setFixedHeight(navigationTabBarHeight);
}

// With tab 1 selected, tabs of 75 and a width of 300, the bottom line covers 0 to 75 and 151 to
// 300, with uprights at 74 and 150. The first tab has no left upright.
QList<QRectF> CVTabBarNavigationView::outlineRects(int selected, double tabWidth, double width, double height)
{
    const double left = selected * tabWidth;
    const double right = (selected + 1) * tabWidth;
    QList<QRectF> rects;
    if (left > 0) {
        rects << QRectF(0, height - 1, left, 1);
        rects << QRectF(left - 1, 0, 1, height);
    }
    rects << QRectF(right, 0, 1, height);
    if (right + 1 < width)
        rects << QRectF(right + 1, height - 1, width - right - 1, 1);
    return rects;
}

void CVTabBarNavigationView::paintEvent(QPaintEvent* event)
{
    // The background comes first, as the translucent line is laid over it.
    CVTabBarFlippedView::paintEvent(event);
    QPainter painter(this);
    const QColor line(0, 0, 0, 64);
    const int selected = m_tabController ? m_tabController->selectedTabNumber() : 0;
    const double tabWidth = m_tabController ? m_tabController->tabWidth() : width() / 4.0;
    for (const QRectF& rect : outlineRects(selected, tabWidth, width(), height()))
        painter.fillRect(rect, line);
}
