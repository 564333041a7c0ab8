#pragma once

#include "BlockGesture.h"
#include "HourGridGeometry.h"
#include "RVTimeIntervalItem.h"
#include "RubberBand.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CVCalendar;
class CVException;

// The model of the day editor: the working times of one date of a calendar
// copy as blocks on a one-column hour grid; a date without working time is
// one non-working block. Every finished edit is written into the calendar
// copy as that date's own exception. The painted grid only asks it: blocks
// and their frames, hit tests, the rubber band, the box and the total, and
// the edit operations.
class RVCDayTimeLines {
public:
    RVCDayTimeLines();

    CVCalendar* calendar() const { return m_calendar; }
    // Both reload the date.
    void setCalendar(CVCalendar* calendar);
    void setCurrentDate(std::optional<double> date);
    const std::optional<double>& currentDate() const { return m_currentDate; }
    // The period (first and last day) of the exception the page shows for
    // the date, which the day label names instead of the date.
    void setExceptionPeriod(const std::optional<std::pair<double, double>>& period) { m_exceptionPeriod = period; }
    // The title of the grid: the exception's period or the date; empty with neither.
    QString dayLabelText() const;
    const HourGridGeometry& geometry() const { return m_geometry; }
    void setGridSize(const QSizeF& size) { m_geometry.setSize(size); }
    // Called after every edit that was written into the calendar.
    void setRefreshBlock(std::function<void()> block) { m_refreshBlock = std::move(block); }

    // Forgets the blocks and whether they are the date's own, then loads.
    void reload();
    // Rebuilds the blocks of the date from the calendar and its base chain.
    void loadDayIntervals();
    // Writes the blocks into the calendar as the date's own exception, when
    // they are the date's own.
    void commitDayException();
    // The day box: on makes the date non-working at once, off working again.
    void checkBoxActionWithButton(bool on);

    const std::optional<std::vector<RVTimeIntervalItem>>& intervals() const { return m_intervals; }
    bool dayNotUsedBaseCalendar() const { return m_dayNotUsedBaseCalendar; }
    bool isNonWorkingBoxOn() const { return m_nonWorkingBox; }
    // Working seconds of the shown blocks (never below 0).
    double workTimeSeconds() const;
    // That total in the project's duration units; empty without a calendar
    // or project settings.
    QString workTimeText() const;

    struct BlockFrame {
        int index = -1;
        QRectF frame;
        CalendarIntervalType type = CalendarIntervalType::Regular;
        bool selected = false;
    };
    // In the order of the blocks; a block under a gesture stands last,
    // where the gesture has put it.
    std::vector<BlockFrame> blockFrames() const;
    QRectF frameOfItem(const RVTimeIntervalItem& item) const;
    // The block at a point (the last one drawn wins), or -1.
    int blockAt(const QPointF& point) const;
    int selectedTimeIntervalIndex() const { return m_selected; }

    // Drawing a new block with the mouse, in grid coordinates.
    void mouseDown(const QPointF& point);
    void mouseDragged(const QPointF& point);
    void mouseUp();
    bool isNewDrawing() const { return m_rubberBand.isNewDrawing(); }
    // The rubber band; empty while it is hidden.
    const QRectF& rubberBand() const { return m_rubberBand.frame(); }

    // What the block views report, each naming its own block.
    void selectedTimeInterval(int index);
    // The block that got the key goes; a date left without blocks becomes non-working.
    bool deletedTimeInterval(int index);
    // The block was moved or resized to `frame`; its times are read from it.
    void changedTimeInterval(int index, const QRectF& frame);

    // A press on a working block selects it and starts its gesture: a move,
    // or a resize at the top or bottom edge. False for the non-working
    // block or no block: the press then does nothing.
    bool pressBlock(int index, const QPointF& pointer);
    void dragBlock(const QPointF& pointer);
    // Ends the gesture; a block that left its frame reports the change.
    void releaseBlock();
    bool isBlockGesture() const { return m_gesture.has_value(); }
    // The cursor for a pointer that is not pressed: up-down while a drawn
    // band shows, the block's edge or hand cursor over a working block,
    // none elsewhere.
    std::optional<BlockGesture::Cursor> cursorAt(const QPointF& point) const;

private:
    // Folds the working blocks that overlap or touch, by their times, and
    // answers the index of the block that holds `kept`.
    int mergeIntervals(const DaySeconds::Span& kept);
    // Stores the day, runs `afterCommit` (still part of the edit), then
    // tells the page.
    void finishEdit(const std::function<void()>& afterCommit = {});
    // The calendar's own exception on the date, made when there is none.
    CVException& targetException();
    void addOwnException();
    struct Taken {
        std::vector<TimeIntervale> intervals;
        // Taken from the date's own exception.
        bool own = false;
    };
    // The first rule that gives the date its working time: its own
    // exception, its own week day off, a base exception, a base day off, its
    // own week day, the base week day. None for a date without working time.
    std::optional<Taken> dayIntervals(double date) const;

    std::optional<std::vector<RVTimeIntervalItem>> m_intervals;
    int m_selected = -1;
    bool m_dayNotUsedBaseCalendar = false;
    bool m_nonWorkingBox = false;
    std::function<void()> m_refreshBlock = [] {};
    CVCalendar* m_calendar = nullptr;
    std::optional<double> m_currentDate;
    HourGridGeometry m_geometry = HourGridGeometry::timeLineGrid(QSizeF());
    RubberBand m_rubberBand;
    std::optional<std::pair<double, double>> m_exceptionPeriod;
    std::optional<BlockGesture> m_gesture;
    int m_gestureIndex = -1;
};
