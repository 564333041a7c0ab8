/*
 * Computes link arrows from points and rectangles alone. The static place() sorts the end point by
 * vertical direction and horizontal range, findTwoPoints() turns that case into two bends, and
 * path() and bounds() read the stored result. The start type given to place() has to match the one
 * startPoint() derives from the same relation, or the arrow would bend away from the wrong end of
 * the bar.
 */
#include "ArrowOrginizer.h"

#include "Relation.h"

#include <algorithm>

int ArrowOrginizer::startTypeForLink(ConnectType typeOfRelation)
{
    return typeOfRelation == Relation::FS || typeOfRelation == Relation::FF ? 1 : 0;
}

QPointF ArrowOrginizer::startPoint(ConnectType typeOfRelation, const QRectF& bar, const QRectF& rowFrame, bool milestone,
                               double milestoneSide)
{
    const int type = startTypeForLink(typeOfRelation);
    // For a bar from 100 to 200, type 1 starts at 198 and type 0 at 102; a milestone side of 24
    // moves these inwards to 186 and 114.
    double x = type == 1 ? bar.right() - 2.0 : bar.left() + 2.0;
    if (milestone)
        x += type == 0 ? milestoneSide / 2.0 : -milestoneSide / 2.0;
    return QPointF(x, rowFrame.y() + rowFrame.height() / 2.0);
}

int ArrowOrginizer::incomingCode(ConnectType typeOfRelation, bool successorBelow)
{
    // The code is 0 or 1 from above and 2 or 3 from below, the odd ones being the finish side: FS
    // downwards gives 0, FF upwards gives 3.
    const bool startSide = typeOfRelation == Relation::FS || typeOfRelation == Relation::SS;
    if (startSide)
        return successorBelow ? 0 : 2;
    return successorBelow ? 1 : 3;
}

ArrowOrginizer ArrowOrginizer::place(const QPointF& start, const QPointF& end, int startType, const QRectF& rowFrame,
                             double verticalScale)
{
    ArrowOrginizer route;
    route.arrowStartType = startType;
    // An end level with the start counts as upwards.
    route.arrowVerticalDirection = end.y() > start.y() ? 1 : 0;
    const double top = rowFrame.y();
    const double bottom = rowFrame.y() + rowFrame.height();
    // For a start on the row's middle line this is half the row height, and it sets how wide the
    // "just ahead" range is.
    const double d = start.y() - top;
    // Ranges are numbered from left to right for both start types. With the start at 100 and d 12,
    // type 1 gives 0 up to 100, 1 up to 112 and 2 beyond; type 0 gives 0 up to 88, 1 up to 100 and
    // 2 beyond.
    if (startType == 1)
        route.arrowRangePosition = end.x() <= start.x() ? 0 : end.x() <= start.x() + d ? 1 : 2;
    else
        route.arrowRangePosition = end.x() <= start.x() - d ? 0 : end.x() <= start.x() ? 1 : 2;
    // The gap is taken on the side the arrow comes from: with a scale of 30 and an end at y 200,
    // the tip stops at 199.7 from above and 200.3 from below.
    const double k = verticalScale * 0.01;
    const QPointF tip(end.x(), end.y() < start.y() ? end.y() + k : end.y() - k);
    const auto bends = findTwoPoints(start, tip, startType, route.arrowVerticalDirection, route.arrowRangePosition,
                                     top, bottom);
    // The order matters, because path() and bounds() take index 3 as the tip.
    route.arrowPointsArr = {start, bends[0], bends[1], tip};
    route.rowHeight = rowFrame.height();
    return route;
}

std::array<QPointF, 2> ArrowOrginizer::findTwoPoints(const QPointF& s, const QPointF& tip, int startType,
                                                 int verticalDirection, int rangePosition, double top, double bottom)
{
    const double ex = tip.x();
    const double d = s.y() - top;
    const bool below = verticalDirection == 1;
    if (startType == 1) {
        switch (rangePosition) {
        // The end is at or left of the start, so the line leaves vertically, then runs back level,
        // 3 points inside the row's edge.
        case 0:
            return below ? std::array<QPointF, 2>{QPointF(s.x(), bottom - 3), QPointF(ex, bottom - 3)}
                         : std::array<QPointF, 2>{QPointF(s.x(), top + 3), QPointF(ex, top + 3)};
        case 1: {
            if (below) {
                // The first leg is a 45 degree diagonal. From (100, 12) in a row from 0 to 24, ex
                // 105 gives y 17; ex 110 gives 22, which is past 21 and is pulled back to 19.
                const double y = s.y() + (ex - s.x());
                return {QPointF(ex, y > bottom - 3 ? y - 3 : y), QPointF(ex, bottom)};
            }
            const double y = s.y() - (ex - s.x());
            return {QPointF(ex, y < top + 3 ? y + 3 : y), QPointF(ex, top - 3)};
        }
        default:
            // Well ahead, the line slants d sideways before running level: from (100, 12) in a row
            // from 0 to 24 it goes to (112, 21).
            return below ? std::array<QPointF, 2>{QPointF(s.x() + d, bottom - 3), QPointF(ex, bottom - 3)}
                         : std::array<QPointF, 2>{QPointF(s.x() + d, top + 3), QPointF(ex, top + 3)};
        }
    }
    // For a start at the left end the cases are mirrored: range 0 is well ahead to the left, and
    // the default is an end to the right, behind the start.
    switch (rangePosition) {
    case 0:
        return below ? std::array<QPointF, 2>{QPointF(s.x() - d, bottom - 3), QPointF(ex, bottom - 3)}
                     : std::array<QPointF, 2>{QPointF(s.x() - d, top + 3), QPointF(ex, top + 3)};
    case 1:
        return below ? std::array<QPointF, 2>{QPointF(ex, s.y() + (s.x() - ex)), QPointF(ex, bottom + 3)}
                     : std::array<QPointF, 2>{QPointF(ex, s.y() - (s.x() - ex)), QPointF(ex, top - 3)};
    default:
        return below ? std::array<QPointF, 2>{QPointF(s.x(), bottom - 3), QPointF(ex, bottom - 3)}
                     : std::array<QPointF, 2>{QPointF(s.x(), top + 3), QPointF(ex, top + 3)};
    }
}

void ArrowOrginizer::addHeadOfArrow(QPainterPath& path, const QPointF& tip, int verticalDirection, double rowHeight)
{
    // A row 24 high gives 2, so a tip at (50, 100) reached from above gets arms starting at (48,
    // 98) and (52, 98).
    const double a = rowHeight / 12.0;
    const double arms = verticalDirection == 1 ? tip.y() - a : tip.y() + a;
    path.moveTo(tip.x() - a, arms);
    path.lineTo(tip);
    path.lineTo(tip.x() + a, arms);
}

QPainterPath ArrowOrginizer::path() const
{
    QPainterPath result;
    result.moveTo(arrowPointsArr[0]);
    for (std::size_t i = 1; i < arrowPointsArr.size(); ++i)
        result.lineTo(arrowPointsArr[i]);
    // The head begins with its own moveTo, so it forms a separate subpath and no line joins the
    // tip to the first arm.
    addHeadOfArrow(result, arrowPointsArr[3], arrowVerticalDirection, rowHeight);
    return result;
}

QRectF ArrowOrginizer::bounds() const
{
    // The path's bounding rectangle, from its points without building it:
    // the polyline's four and the ends of the head's two strokes.
    const QPointF& tip = arrowPointsArr[3];
    // Must stay the same arm length and direction as in addHeadOfArrow, or the rectangle would no
    // longer fit the drawn head.
    const double a = rowHeight / 12.0;
    const double arms = arrowVerticalDirection == 1 ? tip.y() - a : tip.y() + a;
    double left = std::min(tip.x() - a, tip.x() + a);
    double right = std::max(tip.x() - a, tip.x() + a);
    // Starting from the arms is enough, since the loop also visits the tip as the fourth point.
    double top = arms;
    double bottom = arms;
    for (const QPointF& point : arrowPointsArr) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
