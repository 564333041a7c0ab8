/*
 * Reads and sets the scroll position through the two scroll bars and the content size through the
 * content widget. The offset setters end in scrollTo, which rounds to whole pixels and compares
 * before it touches the bars.
 */
#include "ScrollViewExtensions.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

QPointF ScrollViewExtensions::cvContentOffset(const QScrollArea& scrollArea)
{
    return QPointF(scrollArea.horizontalScrollBar()->value(), scrollArea.verticalScrollBar()->value());
}

QSizeF ScrollViewExtensions::cvContentSize(const QScrollArea& scrollArea)
{
    if (!scrollArea.widget())
        return QSizeF(0, 0);
    return scrollArea.widget()->size();
}

bool ScrollViewExtensions::setCvContentOffset(QScrollArea& scrollArea, QPointF offset)
{
    const qreal visibleWidth = scrollArea.viewport()->width();
    const qreal contentWidth = cvContentSize(scrollArea).width();
    // Content 500 wide in a view of 200 turns x = 400 into 300. Content 150 wide gives -50, which
    // the next check lifts to 0.
    if (offset.x() + visibleWidth > contentWidth)
        offset.setX(contentWidth - visibleWidth);
    // Content narrower than the view would otherwise ask for a negative
    // offset; the content then simply stays at the left edge.
    if (offset.x() < 0)
        offset.setX(0);
    return scrollTo(scrollArea, offset);
}

bool ScrollViewExtensions::setCvContentOffsetX(QScrollArea& scrollArea, qreal x)
{
    // The other axis is passed back as it stands. There is no check against the content width
    // here; the scroll bar itself bounds the value.
    return scrollTo(scrollArea, QPointF(x, cvContentOffset(scrollArea).y()));
}

bool ScrollViewExtensions::setCvContentOffsetY(QScrollArea& scrollArea, qreal y)
{
    return scrollTo(scrollArea, QPointF(cvContentOffset(scrollArea).x(), y));
}

bool ScrollViewExtensions::setCvContentSize(QScrollArea& scrollArea, QSizeF size)
{
    QWidget* content = scrollArea.widget();
    if (!content || cvContentSize(scrollArea) == size)
        return false;
    content->resize(size.toSize());
    return true;
}

bool ScrollViewExtensions::scrollTo(QScrollArea& scrollArea, QPointF offset)
{
    const QPoint target(static_cast<int>(std::lround(offset.x())), static_cast<int>(std::lround(offset.y())));
    // Compared after rounding, so a move from 10 to 10.3 counts as no change.
    if (QPointF(target) == cvContentOffset(scrollArea))
        return false;
    scrollArea.horizontalScrollBar()->setValue(target.x());
    scrollArea.verticalScrollBar()->setValue(target.y());
    return true;
}
