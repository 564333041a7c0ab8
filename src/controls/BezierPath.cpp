/*
 * Records drawing steps in a list and replays them in order into a QPainterPath. Nothing is
 * checked or computed while recording; cgPath() builds a new path on every call and leaves the
 * list as it was, so more steps can be added afterwards.
 */
#include "BezierPath.h"

#include <cstdio>

void BezierPath::moveTo(QPointF point)
{
    m_elements.append(Element{ElementType::MoveTo, {point, {}, {}}});
}

void BezierPath::lineTo(QPointF point)
{
    m_elements.append(Element{ElementType::LineTo, {point, {}, {}}});
}

void BezierPath::curveTo(QPointF end, QPointF control1, QPointF control2)
{
    // Stored with the end point last, the order in which cubicTo() takes its arguments, although
    // this method receives it first.
    m_elements.append(Element{ElementType::CurveTo, {control1, control2, end}});
}

void BezierPath::closePath()
{
    m_elements.append(Element{ElementType::ClosePath, {{}, {}, {}}});
}

QPainterPath BezierPath::cgPath() const
{
    QPainterPath path;
    // Starts true and is cleared only by a line or a curve, so an empty path or one made of moves
    // alone gets no closing step.
    bool closed = true;
    for (const Element& element : m_elements) {
        switch (element.type) {
        case ElementType::MoveTo:
            path.moveTo(element.points[0]);
            break;
        case ElementType::LineTo:
            path.lineTo(element.points[0]);
            closed = false;
            break;
        case ElementType::CurveTo:
            path.cubicTo(element.points[0], element.points[1], element.points[2]);
            closed = false;
            break;
        case ElementType::ClosePath:
            path.closeSubpath();
            closed = true;
            break;
        // appendElement() takes an element as it is, so a type outside the enum can arrive here;
        // it is reported on standard output and skipped.
        default:
            std::puts("error");
            break;
        }
    }
    if (!closed)
        path.closeSubpath();
    return path;
}
