#pragma once

#include "ConnectType.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>

// The route of one link arrow: a polyline of four points (start, two bends,
// tip) from the predecessor's bar, inside the predecessor's row, into the
// successor's column and vertically into its bar, and the open V head at
// the tip. Chart coordinates, y growing downwards.
class ArrowOrginizer {
public:
    // The start type: 1 leaves the finish (right) end of the predecessor's
    // bar (FS, FF), 0 its start (left) end (SF, SS).
    static int startTypeForLink(ConnectType typeOfRelation);
    // Where the arrow leaves the predecessor: 2 points inside the bar's end,
    // half a milestone further in for a milestone, on the row's middle line.
    static QPointF startPoint(ConnectType typeOfRelation, const QRectF& bar, const QRectF& rowFrame, bool milestone,
                              double milestoneSide);
    // The entry code of the successor's bar (see BarGeometry::entryPoint):
    // FS and SS enter at the start side, FF and SF at the finish side; from
    // above when the successor lies below.
    static int incomingCode(ConnectType typeOfRelation, bool successorBelow);

    // Lays the route out from the start to the end point; `rowFrame` is the
    // predecessor's row and `verticalScale` the row height setting, of
    // which a hundredth keeps the tip short of the end point.
    static ArrowOrginizer place(const QPointF& start, const QPointF& end, int startType, const QRectF& rowFrame,
                            double verticalScale);

    // The two bends for the start, the tip and the predecessor row's top and
    // bottom; the range and direction as `place` sets them.
    static std::array<QPointF, 2> findTwoPoints(const QPointF& start, const QPointF& tip, int startType,
                                                int verticalDirection, int rangePosition, double top, double bottom);
    // Appends the head: two strokes from (tip.x -+ a, tip.y -+ a) to the tip,
    // a being a twelfth of the row height.
    static void addHeadOfArrow(QPainterPath& path, const QPointF& tip, int verticalDirection, double rowHeight);
    static QPointF tranformPoint(const QPointF& point, double scale) { return point * scale; }

    // 0: the end lies behind the start, 1 just ahead (within d), 2 well ahead.
    int arrowRangePosition = 0;
    int arrowStartType = 1;
    // 1 when the end lies below the start.
    int arrowVerticalDirection = 0;
    double rowHeight = 0.0;
    std::array<QPointF, 4> arrowPointsArr;

    // The polyline and its head.
    QPainterPath path() const;
    // The smallest rectangle holding the route and its head.
    QRectF bounds() const;
};
