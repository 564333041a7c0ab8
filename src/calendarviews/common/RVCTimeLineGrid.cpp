#include "RVCTimeLineGrid.h"

#include <QPainter>
#include <QResizeEvent>

RVCTimeLineGrid::RVCTimeLineGrid(QWidget* parent)
    : QWidget(parent)
{
    m_dayTimeLines.setRefreshBlock([this] { update(); });
}

void RVCTimeLineGrid::reload()
{
    m_dayTimeLines.reload();
    update();
}

QSize RVCTimeLineGrid::sizeHint() const
{
    return {240, 520};
}

void RVCTimeLineGrid::resizeEvent(QResizeEvent* event)
{
    m_dayTimeLines.setGridSize(QSizeF(event->size()));
    QWidget::resizeEvent(event);
}

void RVCTimeLineGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
}
