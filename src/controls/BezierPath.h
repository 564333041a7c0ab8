#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

// A path recorded element by element, as the link arrows and the network
// diagram build it, turned into a QPainterPath for drawing. An open last
// subpath is closed on conversion; earlier open subpaths stay open.
class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element {
        ElementType type;
        QPointF points[3];
    };

    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void curveTo(QPointF end, QPointF control1, QPointF control2);
    void closePath();
    void appendElement(const Element& element) { m_elements.append(element); }

    const QList<Element>& elements() const { return m_elements; }
    QPainterPath cgPath() const;

private:
    QList<Element> m_elements;
};
