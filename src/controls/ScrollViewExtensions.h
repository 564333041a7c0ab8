#pragma once

#include <QPointF>
#include <QSizeF>

class QScrollArea;

// Scroll position and content size of a scroll area in the coordinates of
// its content widget. Each setter does nothing when the value would not
// change, so the scroll bars are not touched needlessly.
class ScrollViewExtensions {
public:
    static QPointF cvContentOffset(const QScrollArea& scrollArea);
    // Zero by zero without a content widget.
    static QSizeF cvContentSize(const QScrollArea& scrollArea);

    // Keeps the visible area from running past the content's right edge.
    // Returns whether anything was scrolled.
    static bool setCvContentOffset(QScrollArea& scrollArea, QPointF offset);
    static bool setCvContentOffsetX(QScrollArea& scrollArea, qreal x);
    static bool setCvContentOffsetY(QScrollArea& scrollArea, qreal y);
    // Returns whether the size changed.
    static bool setCvContentSize(QScrollArea& scrollArea, QSizeF size);

private:
    static bool scrollTo(QScrollArea& scrollArea, QPointF offset);
};
