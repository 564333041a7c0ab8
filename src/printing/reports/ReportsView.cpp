/*
 * Paints the widget's background by filling the exposed rectangle with a named colour, over
 * whatever the base class painted.
 */
#include "ReportsView.h"

#include "ThemedPainting.h"

#include <QPaintEvent>
#include <QPainter>

ReportsView::ReportsView(QWidget* parent)
    : ClipsView(parent)
{
}

void ReportsView::paintEvent(QPaintEvent* event)
{
    ClipsView::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(event->rect(), ThemedPainting::color(QStringLiteral("ReportFillColor")));
}
