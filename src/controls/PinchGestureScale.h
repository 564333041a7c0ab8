#pragma once

#include <QtGlobal>

class QPinchGesture;

// The chart's zoom reads a pinch as a scale factor where 1 means unchanged.
class PinchGestureScale {
public:
    static qreal scale(const QPinchGesture& gesture);
    static void setScale(QPinchGesture& gesture, qreal scale);
    // The gesture's magnification (scale minus 1).
    static qreal magnification(const QPinchGesture& gesture);
};
