#pragma once

#include "BlockGesture.h"
#include "HourGridGeometry.h"
#include "RVTimeIntervalWeekItem.h"
#include "RVWHIndexPath.h"
#include "RubberBand.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

class CVCalendar;
class CVWeekDay;

// The model of the week editor: a calendar copy's regular week as blocks on
// a grid of seven day columns. One block per working interval, spanning
// adjacent days that have the very same interval; a rest day is one
// non-working block. Every edit is written into the calendar copy at once.
// The painted grid only asks it: blocks and their frames, hit tests, the
// rubber band, the day boxes and totals, and the edit operations.
class RVCWeekTimeLines {
public:
    // week day -> its intervals, in the order the blocks give them
    using DayLists = std::map<qint64, std::vector<TimeIntervale>>;

    // firstWeekday: 1 Sunday .. 7 Saturday; 0 takes the user's.
    explicit RVCWeekTimeLines(int firstWeekday = 0);

    CVCalendar* calendar() const { return m_calendar; }
    // Stores the copy; the caller then reloads (rebuildWeekColumns, loadWeekIntervals).
    void setCalendar(CVCalendar* calendar) { m_calendar = calendar; }
    const HourGridGeometry& geometry() const { return m_geometry; }
    void setGridSize(const QSizeF& size) { m_geometry.setSize(size); }

    void rebuildWeekColumns();
    // Reads the calendar's week into blocks, day boxes, own days and totals.
    void loadWeekIntervals();
    // Writes the blocks into the calendar's week days: own days get exactly
    // their blocks' intervals, the others follow the base calendar.
    void commitWeekDays();
    // Folds each day's overlapping or touching intervals, remakes the
    // blocks and writes the week back.
    void mergeWeekIntervals();

    const std::vector<qint64>& columnsWeekday() const { return m_columnsWeekday; }
    // 0 for a column outside the grid.
    qint64 weekDayOfColumn(int column) const;
    int columnOfWeekDay(qint64 day) const;
    // The blocks that start in the day's column.
    const std::vector<RVTimeIntervalWeekItem>& blocksOfDay(qint64 day) const;
    const RVTimeIntervalWeekItem* block(const RVWHIndexPath& path) const;
    // The working time of a column's day: its list of intervals, in block order.
    std::vector<TimeIntervale> dayList(int column) const;
    DayLists dayLists() const;
    int countWorkingInterval() const { return m_countWorkingInterval; }
    // The day box of a column: on for a rest day.
    bool isRestDayBoxOn(int column) const;
    // The sum of the day's intervals in seconds (never below 0).
    double workTimeSeconds(int column) const;
    bool isOwnDay(qint64 day) const;
    // The day's total in the project's duration units; empty without a
    // calendar or project settings.
    QString workTimeText(int column) const;

    // Where each block stands on the grid, in column order; a block under a
    // gesture stands last, where the gesture has put it.
    struct BlockFrame {
        RVWHIndexPath path;
        QRectF frame;
        CalendarIntervalType type = CalendarIntervalType::Regular;
        bool selected = false;
    };
    std::vector<BlockFrame> blockFrames() const;
    QRectF frameOfBlock(const RVTimeIntervalWeekItem& item) const;
    // The block drawn at a point (the last one drawn wins), or none.
    RVWHIndexPath blockAt(const QPointF& point) const;

    const RVWHIndexPath& selectedTimeIntervalIndex() const { return m_selected; }
    void setSelectedTimeIntervalIndex(const RVWHIndexPath& path) { m_selected = path; }

    // Drawing a new block with the mouse, in grid coordinates.
    void mouseDown(const QPointF& point);
    void mouseDragged(const QPointF& point);
    void mouseUp();
    bool isNewDrawing() const { return m_rubberBand.isNewDrawing(); }
    // The rubber band; empty while it is hidden.
    const QRectF& rubberBand() const { return m_rubberBand.frame(); }

    // What the block views report.
    void selectedTimeInterval(const RVWHIndexPath& path);
    // Refused for the week's last working block.
    bool deletedTimeInterval(const RVWHIndexPath& path);
    // The block was moved or resized to `frame`; times and columns are read from it.
    void changedTimeInterval(const RVWHIndexPath& path, const QRectF& frame);
    // A day box was switched; turning the seventh day into a rest day is refused.
    void checkBoxActionWithButton(int column, bool on);

    // A press on a working block selects it and starts its gesture: a move,
    // or a resize at the edge under the pointer. False for a rest day's
    // block or no block: the press then does nothing.
    bool pressBlock(const RVWHIndexPath& path, const QPointF& pointer);
    void dragBlock(const QPointF& pointer);
    // Ends the gesture; a block that left its frame reports the change.
    void releaseBlock();
    bool isBlockGesture() const { return m_gesture.has_value(); }
    // The cursor for a pointer that is not pressed: up-down while a drawn
    // band shows, the block's edge or hand cursor over a working block,
    // none elsewhere.
    std::optional<BlockGesture::Cursor> cursorAt(const QPointF& point) const;

private:
    void makeWeekItems(DayLists lists);
    void updateWorkTimeLabels();
    void setBox(qint64 day, bool on);
    void markOwn(qint64 day);
    // The calendar's own week day, made (working, no intervals) when missing.
    CVWeekDay& ownWeekDay(qint64 day);
    // Makes a day the calendar's own and working with at least the interval.
    void makeWorkingWith(qint64 day, const TimeIntervale& interval);
    void reload();
    void dropRepeatedWeekDays();
    int columnSpanFromFrame(const QRectF& frame, int& first) const;

    int m_firstWeekday;
    std::vector<qint64> m_columnsWeekday;
    RVWHIndexPath m_selected;
    // Week days 1..7 as bits.
    unsigned m_ownDays = 0;
    std::map<qint64, std::vector<RVTimeIntervalWeekItem>> m_intervalsDic;
    int m_countWorkingInterval = 0;
    std::array<bool, 7> m_restBoxes{};
    std::array<double, 7> m_workSeconds{};
    CVCalendar* m_calendar = nullptr;
    HourGridGeometry m_geometry = HourGridGeometry::regularGrid(QSizeF());
    int m_drawStartColumn = 0;
    RubberBand m_rubberBand;
    std::optional<BlockGesture> m_gesture;
    RVWHIndexPath m_gesturePath;
};
