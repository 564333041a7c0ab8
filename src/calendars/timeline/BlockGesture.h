#pragma once

#include "HourGridGeometry.h"

#include <QPointF>
#include <QRectF>

// One mouse gesture on a working block, from press to release, as frames
// in the editor's coordinates: a resize at the top or bottom edge, a move
// in quarter-hour steps, and on the week grid a resize at the left or right
// edge in whole day columns. The editor takes the times and columns from
// the final frame; the painted block only shows `frame()`.
class BlockGesture {
public:
    enum class Kind { None, TopResize, BottomResize, Move, LeftResize, RightResize };
    enum class Cursor { UpDown, LeftRight, PointingHand };

    // The pointer within 2 points of an edge picks that edge (top and bottom
    // before left and right); elsewhere the block moves. withColumns: the
    // week grid, whose blocks also span day columns.
    void press(const HourGridGeometry& geometry, const QRectF& frame, const QPointF& pointer, bool withColumns);
    const QRectF& drag(const QPointF& pointer);

    Kind kind() const { return m_kind; }
    const QRectF& frame() const { return m_frame; }
    // The frame differs from the one at the press: the block reports a change.
    bool changed() const { return m_frame != m_startFrame; }

    static Cursor cursorAt(const QRectF& frame, const QPointF& pointer, bool withColumns);

private:
    void resizeVertically(double y);
    void move(const QPointF& pointer);
    void resizeHorizontally(double x);

    HourGridGeometry m_geometry = HourGridGeometry::regularGrid(QSizeF());
    bool m_withColumns = false;
    Kind m_kind = Kind::None;
    QRectF m_startFrame;
    QRectF m_frame;
    // The edge that stays during a vertical resize.
    double m_anchorY = 0.0;
    // From the block's top down to the pointer during a move.
    double m_yOffsetAtTap = 0.0;
    // The grabbed column's offset from the block's first during a move; the
    // column that stays covered during a horizontal resize.
    int m_columnIndent = 0;
};
