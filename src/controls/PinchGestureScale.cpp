/*
 * Works on the pinch's total scale factor rather than its latest step: a total of 1.25 is a
 * magnification of 0.25.
 */
#include "PinchGestureScale.h"

#include <QPinchGesture>

qreal PinchGestureScale::scale(const QPinchGesture& gesture)
{
    return gesture.totalScaleFactor();
}

void PinchGestureScale::setScale(QPinchGesture& gesture, qreal scale)
{
    gesture.setTotalScaleFactor(scale);
}

qreal PinchGestureScale::magnification(const QPinchGesture& gesture)
{
    return gesture.totalScaleFactor() - 1.0;
}
