#pragma once

#include "BlockGesture.h"
#include "CalendarIntervalType.h"
#include "HourGridGeometry.h"

#include <QColor>
#include <QCoreApplication>
#include <QRectF>
#include <QString>

class QPainter;

// One block of working time as the day grid paints it: a rounded frame in
// the colours of its type, labelled with the times its edges stand for. A
// record made anew from the editor's model at every paint; the grid, not
// the block, takes the mouse and the keys.
class RVCTimeLineIntervalView {
    Q_DECLARE_TR_FUNCTIONS(RVCTimeLineIntervalView)
public:
    // Blocks at least this tall show their times on two lines.
    static constexpr double TwoLineHeight = 35.0;

    RVCTimeLineIntervalView(const QRectF& frame, CalendarIntervalType type, bool selected);
    virtual ~RVCTimeLineIntervalView() = default;

    const QRectF& frame() const { return m_frame; }
    CalendarIntervalType type() const { return m_type; }
    bool selected() const { return m_selected; }
    // The band of a block being drawn; it looks like a selected regular block.
    bool isNewTimeBlock() const { return m_isNewTimeBlock; }
    void setIsNewTimeBlock(bool isNew) { m_isNewTimeBlock = isNew; }

    // The colours of a type, looked up in the current appearance.
    struct Look {
        QColor background;
        QColor border;
        QColor selected;
        QColor text;
    };
    static Look lookOf(CalendarIntervalType type);

    // "All day non-working", or the quarter hours of the top and bottom
    // edges: "From 08:00" and "To 12:00" on two lines, "08:00 - 12:00" on
    // one line in a low block.
    QString timeRangeText(const HourGridGeometry& geometry) const;
    void paint(QPainter& painter, const HourGridGeometry& geometry) const;

    static Qt::CursorShape cursorShape(BlockGesture::Cursor cursor);

private:
    QRectF m_frame;
    CalendarIntervalType m_type;
    bool m_selected;
    bool m_isNewTimeBlock = false;
};
