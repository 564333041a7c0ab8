#include "FlippedView.h"

#include <QPaintEvent>
#include <QPainter>

FlippedView::FlippedView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FlippedView::paintEvent(QPaintEvent* event)
{
    if (!m_vColor)
        return;
    // Qt repaints what lies beneath first, so a half-transparent colour shows
    // over the window's background and never piles up over an earlier paint.
    QPainter painter(this);
    painter.fillRect(event->rect(), *m_vColor);
}
