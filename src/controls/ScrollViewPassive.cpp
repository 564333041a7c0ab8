/*
 * Leaves the wheel event ignored, so Qt passes it to the parent.
 */
#include "ScrollViewPassive.h"

#include <QWheelEvent>

void ScrollViewPassive::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
