/*
 * Turns a mouse press and the pointer positions after it into a changing frame. press() picks the
 * kind of gesture from where the pointer lies in the frame and records what must stay put: an
 * edge, a column or the grab offset. drag() then passes each position to the arithmetic for that
 * kind, which rewrites m_frame from the record. The grid geometry is copied at the press, so a
 * later change of the grid's size doesn't reach a running gesture.
 */
#include "BlockGesture.h"

#include "TimeSnapping.h"

#include <algorithm>

namespace {

constexpr double EdgeZone = 2.0;

} // namespace

void BlockGesture::press(const HourGridGeometry& geometry, const QRectF& frame, const QPointF& pointer,
                         bool withColumns)
{
    m_geometry = geometry;
    m_withColumns = withColumns;
    m_startFrame = frame;
    m_frame = frame;
    // The block's own y grows upwards from its bottom edge.
    const double localY = frame.bottom() - pointer.y();
    const double localX = pointer.x() - frame.left();
    // A pointer below the frame gives a negative localY and so takes the bottom edge too. On a
    // block under 4 points high the two zones overlap, and this test wins by coming first.
    if (localY <= EdgeZone) {
        m_kind = Kind::BottomResize;
        m_anchorY = frame.top();
    } else if (localY >= frame.height() - EdgeZone) {
        m_kind = Kind::TopResize;
        m_anchorY = frame.bottom();
    } else if (withColumns && localX <= EdgeZone) {
        m_kind = Kind::LeftResize;
        // A frame laid out with blockX() and blockWidth() ends 2 points inside its last column, so
        // its right edge still falls in that column and not in the next.
        m_columnIndent = geometry.columnAtX(frame.right());
    } else if (withColumns && localX >= frame.width() - EdgeZone) {
        m_kind = Kind::RightResize;
        m_columnIndent = geometry.columnAtX(frame.left());
    } else {
        m_kind = Kind::Move;
        m_yOffsetAtTap = pointer.y() - frame.top();
        // Grabbing column 3 of a block that starts in column 1 gives 2; move() subtracts it, so
        // the block doesn't jump to put its first column under the pointer.
        m_columnIndent = geometry.columnAtX(pointer.x()) - geometry.columnAtX(frame.left());
    }
}

const QRectF& BlockGesture::drag(const QPointF& pointer)
{
    switch (m_kind) {
    case Kind::TopResize:
    case Kind::BottomResize:
        resizeVertically(pointer.y());
        break;
    case Kind::Move:
        move(pointer);
        break;
    case Kind::LeftResize:
    case Kind::RightResize:
        resizeHorizontally(pointer.x());
        break;
    case Kind::None:
        break;
    }
    return m_frame;
}

void BlockGesture::resizeVertically(double y)
{
    // Dragged past the anchor the block grows on its other side.
    const QRectF area = m_geometry.gridArea();
    double top = m_anchorY;
    double height = 0.0;
    if (y <= m_anchorY) {
        top = std::max(y, area.top());
        height = m_anchorY - top;
    } else {
        height = std::min(area.bottom() - m_anchorY, y - m_anchorY);
    }
    // Without this floor the frame would collapse as the pointer crosses the anchor; with 40-point
    // rows it stays at least 10 points high.
    height = std::max(height, m_geometry.rowHeight() * 0.25);
    m_frame = QRectF(m_frame.left(), top, m_frame.width(), height);
}

void BlockGesture::move(const QPointF& pointer)
{
    const QRectF area = m_geometry.gridArea();
    const double lowest = area.bottom() - m_frame.height();
    const double top = std::min(std::max(area.top(), pointer.y() - m_yOffsetAtTap), lowest);
    const std::optional<int> time = m_geometry.timeAtY(top);
    if (!time)
        return;
    const double snapped = m_geometry.yForTime(TimeSnapping::toNearest15Minutes(*time));
    double x = m_frame.left();
    if (m_withColumns) {
        // Neither column is limited to the grid, so first can be negative or too large; the two
        // bounds below bring x back inside, 2 points from the grid's edge.
        const int first = m_geometry.columnAtX(pointer.x()) - m_columnIndent;
        x = std::max(area.left(), area.left() + first * m_geometry.columnWidth()) + 2.0;
        x = std::min(x, area.right() - 2.0 - m_frame.width());
    }
    // Snapping can round to a later quarter hour and push the top past lowest again, hence the
    // second clamp. std::clamp needs ordered bounds, which the max gives for a block taller than
    // the grid area.
    m_frame.moveTo(x, std::clamp(snapped, area.top(), std::max(area.top(), lowest)));
}

void BlockGesture::resizeHorizontally(double x)
{
    const QRectF area = m_geometry.gridArea();
    // An x on the right edge itself yields columnCount(), one too many, so the column is clamped
    // as well as x.
    const int column = std::clamp(m_geometry.columnAtX(std::clamp(x, area.left(), area.right())), 0,
                                  m_geometry.columnCount() - 1);
    // With column 4 fixed, a pointer in column 2 covers 2 to 4 and one in column 6 covers 4 to 6:
    // the block flips over its fixed column.
    const int first = std::min(column, m_columnIndent);
    const int last = std::max(column, m_columnIndent);
    m_frame = QRectF(m_geometry.blockX(first), m_frame.top(), m_geometry.blockWidth(last - first + 1),
                     m_frame.height());
}

// Uses the same zones in the same order as press(), and the two must change together, or the
// cursor would announce another gesture than the one that starts.
BlockGesture::Cursor BlockGesture::cursorAt(const QRectF& frame, const QPointF& pointer, bool withColumns)
{
    const double localY = frame.bottom() - pointer.y();
    const double localX = pointer.x() - frame.left();
    if (localY <= EdgeZone || localY >= frame.height() - EdgeZone)
        return Cursor::UpDown;
    if (withColumns && (localX <= EdgeZone || localX >= frame.width() - EdgeZone))
        return Cursor::LeftRight;
    return Cursor::PointingHand;
}
