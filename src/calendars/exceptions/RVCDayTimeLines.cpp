/*
 * Holds the working-time blocks of one date of a calendar and writes edits of them back as an
 * exception of that calendar. Setting the calendar or date resolves the date into m_intervals;
 * drawing, moving or deleting a block changes that list first, and finishEdit then stores it and
 * calls the refresh block. Drawing a new block runs through m_rubberBand, moving an existing one
 * through m_gesture, and neither touches the list before the mouse is released. Blocks are
 * addressed by position in m_intervals, so an index holds only until the list is next merged or
 * rebuilt.
 */
#include "RVCDayTimeLines.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "DayLabel.h"
#include "TimePoint.h"
#include "WorkTimeText.h"

#include <algorithm>

RVCDayTimeLines::RVCDayTimeLines() = default;

void RVCDayTimeLines::setCalendar(CVCalendar* calendar)
{
    m_calendar = calendar;
    m_selected = -1;
    m_rubberBand.finish();
    reload();
}

void RVCDayTimeLines::setCurrentDate(std::optional<double> date)
{
    // Setting the same date again keeps the selection and a drawing in progress; reload still ends
    // a block gesture.
    if (date != m_currentDate) {
        m_selected = -1;
        m_rubberBand.finish();
    }
    m_currentDate = date;
    reload();
}

void RVCDayTimeLines::reload()
{
    // The blocks are made anew: a gesture would hold on to another one.
    m_gesture.reset();
    m_dayNotUsedBaseCalendar = false;
    m_intervals.reset();
    loadDayIntervals();
}

// The first source with an answer wins, so the order of the checks is the rule of precedence. The
// calendar's own exceptions come first, then its rest week days, the base calendar's exceptions,
// its own week-day times and last the base calendar's week. A week day marked as rest here
// therefore stays non-working even when the base calendar has an exception with times on that
// date. No value means non-working, and the last list may be empty too.
std::optional<RVCDayTimeLines::Taken> RVCDayTimeLines::dayIntervals(double date) const
{
    const qint64 weekDay = DateHelper::weekday(date);
    if (m_calendar->isRestDay(date))
        return std::nullopt;
    if (const auto& own = m_calendar->exceptionInDayIntervals(date); !own.empty())
        return Taken{own, true};
    if (m_calendar->isRestWeekDayBool(weekDay))
        return std::nullopt;
    if (const auto& based = m_calendar->exceptionInDayIntervalsBaseCalendar(date, true); !based.empty())
        return Taken{based, false};
    if (m_calendar->isRestDayBaseCalendar(date, true))
        return std::nullopt;
    if (const auto& week = m_calendar->weekDayIntervals(weekDay); !week.empty())
        return Taken{week, false};
    if (m_calendar->isRestWeekDayBaseCalendarBool(weekDay, true))
        return std::nullopt;
    return Taken{m_calendar->weekDayIntervalsBaseCalendar(weekDay, true), false};
}

void RVCDayTimeLines::loadDayIntervals()
{
    if (!m_calendar || !m_currentDate)
        return;
    // From here on the list has a value even when it is empty; no value at all is kept for a
    // missing calendar or date.
    m_intervals.emplace();
    // A date without working time leaves the flag as it was.
    if (const std::optional<Taken> taken = dayIntervals(*m_currentDate)) {
        for (const TimeIntervale& interval : taken->intervals)
            m_intervals->push_back({interval, CalendarIntervalType::Regular});
        m_dayNotUsedBaseCalendar = taken->own;
    }
    // Read before the placeholder goes in, which would make the list non-empty.
    m_nonWorkingBox = m_intervals->empty();
    if (m_nonWorkingBox)
        m_intervals->push_back(RVTimeIntervalItem::nonWorking());
}

double RVCDayTimeLines::workTimeSeconds() const
{
    if (!m_calendar || !m_intervals)
        return 0.0;
    // Adds up the blocks held here, including an edit not yet read back from the calendar; a
    // negative sum is reported as 0.
    double total = 0.0;
    for (const RVTimeIntervalItem& item : *m_intervals) {
        if (item.hasWorkingInterval())
            total += item.interval->endInterval() - item.interval->beginningInterval();
    }
    return std::max(total, 0.0);
}

QString RVCDayTimeLines::workTimeText() const
{
    return WorkTimeText::of(m_calendar, workTimeSeconds());
}

QString RVCDayTimeLines::dayLabelText() const
{
    return DayLabel::text(m_exceptionPeriod, m_currentDate).value_or(QString());
}

// Gives the calendar an exception of its own for the date. The calendar and date must be set, as
// both are used unchecked.
void RVCDayTimeLines::addOwnException()
{
    const double date = *m_currentDate;
    const CVException* inherited = m_calendar->exceptionDayDeepening(date, true);
    if (!inherited || !inherited->fromDate() || !inherited->toDate()) {
        // With no complete inherited period to copy, the new exception covers just the shown date.
        m_calendar->addException(date, date);
        return;
    }
    // The inherited period, cut back to the days around the date that no
    // own exception holds: the copy never covers the calendar's own days.
    const double at = TimePoint::toUnixSeconds(date);
    double from = *inherited->fromDate();
    double to = *inherited->toDate();
    // Copied before addException runs below, so nothing reads through inherited after the calendar
    // has changed.
    const std::vector<TimeIntervale> times = inherited->workingTimes();
    // Own bounds are compared in Unix seconds, so from and to are converted for each test. With an
    // inherited 1 to 10 June, the 5th shown and own exceptions on the 3rd and 8th, the copy runs
    // from the start of the 4th to the end of the 7th.
    for (const CVException& own : m_calendar->exceptions()) {
        if (own.toDateIntervale() < at && own.toDateIntervale() >= TimePoint::toUnixSeconds(from))
            from = DateHelper::addDays(DateHelper::startOfDay(TimePoint::fromUnixSeconds(own.toDateIntervale())), 1);
        if (own.fromDateInerval() > at && own.fromDateInerval() <= TimePoint::toUnixSeconds(to))
            to = DateHelper::endOfDay(DateHelper::addDays(TimePoint::fromUnixSeconds(own.fromDateInerval()), -1));
    }
    // Own exceptions stored off midnight (a damaged file) must not clip the
    // copy off the shown day itself.
    from = std::min(from, DateHelper::startOfDay(date));
    to = std::max(to, DateHelper::endOfDay(date));
    CVException& added = m_calendar->addException(from, to);
    added.setWorkingTimes(times);
}

// Finds the calendar's own exception for the date and creates one if there is none, so merely
// calling this can change the calendar. Callers fetch it afresh for each edit instead of keeping
// the reference.
CVException& RVCDayTimeLines::targetException()
{
    const double date = *m_currentDate;
    const CVException* own = m_calendar->exceptionInDay(date);
    if (!own) {
        addOwnException();
        own = m_calendar->exceptionInDay(date);
    }
    Q_ASSERT(own);
    // The lookup gives a read-only pointer; its distance from the start of the list is the
    // position used to reach the same exception in the editable list.
    const auto index = own - m_calendar->exceptions().data();
    return m_calendar->exceptionsForEditing()[index];
}

void RVCDayTimeLines::commitDayException()
{
    // Without the flag the blocks are only shown, not owned by this calendar, and must not be
    // stored as its exception. finishEdit sets the flag before calling.
    if (!m_currentDate || !m_calendar || !m_dayNotUsedBaseCalendar)
        return;
    CVException& target = targetException();
    std::vector<TimeIntervale> list;
    for (const RVTimeIntervalItem& item : m_intervals.value_or(std::vector<RVTimeIntervalItem>())) {
        if (item.type == CalendarIntervalType::Regular && item.interval) {
            target.setIsDayWorking(true);
            list.push_back(*item.interval);
        } else if (item.type == CalendarIntervalType::NonWorking) {
            target.setIsDayWorking(false);
        }
    }
    // An empty list leaves the stored times alone, so marking a day non-working does not clear
    // them; deletedTimeInterval does that itself.
    if (!list.empty())
        target.setWorkingTimes(std::move(list));
}

// Ticked means non-working. Here the exception is changed first and the blocks are read back from
// it, the reverse of a block edit.
void RVCDayTimeLines::checkBoxActionWithButton(bool on)
{
    if (!m_calendar || !m_currentDate)
        return;
    CVException& target = targetException();
    if (on) {
        target.setIsDayWorking(false);
    } else {
        // A working day needs times to show: an exception without any gets the standard ones,
        // while existing times are kept.
        if (target.workingTimes().empty())
            target.setWorkingTimes(CVCalendar::standartIntervals());
        target.setIsDayWorking(true);
    }
    loadDayIntervals();
    m_refreshBlock();
}

QRectF RVCDayTimeLines::frameOfItem(const RVTimeIntervalItem& item) const
{
    const QRectF area = m_geometry.gridArea();
    std::optional<DaySeconds::Span> span;
    if (item.hasWorkingInterval())
        span = DaySeconds::span(*item.interval);
    const auto [top, bottom] = m_geometry.verticalExtent(span);
    return QRectF(area.left(), top, area.width(), bottom - top);
}

std::vector<RVCDayTimeLines::BlockFrame> RVCDayTimeLines::blockFrames() const
{
    std::vector<BlockFrame> frames;
    if (!m_intervals)
        return frames;
    for (int index = 0; index < static_cast<int>(m_intervals->size()); ++index) {
        const RVTimeIntervalItem& item = (*m_intervals)[index];
        frames.push_back({index, frameOfItem(item), item.type, index == m_selected});
    }
    // The held block follows the pointer and moves to the end, so it is drawn last. Holding block
    // 0 of three gives the order 1, 2, 0, so use the stored index, not the place in this list.
    if (m_gesture && m_gestureIndex >= 0 && m_gestureIndex < static_cast<int>(frames.size())) {
        const auto held = frames.begin() + m_gestureIndex;
        held->frame = m_gesture->frame();
        std::rotate(held, held + 1, frames.end());
    }
    return frames;
}

int RVCDayTimeLines::blockAt(const QPointF& point) const
{
    const std::vector<BlockFrame> frames = blockFrames();
    // Searched from the end, so where blocks overlap the one drawn on top is hit.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->frame.contains(point))
            return it->index;
    }
    return -1;
}

void RVCDayTimeLines::mouseDown(const QPointF& point)
{
    m_selected = -1;
    m_rubberBand.press(m_geometry, point);
}

void RVCDayTimeLines::mouseDragged(const QPointF& point)
{
    if (!m_rubberBand.isNewDrawing())
        return;
    const std::optional<RubberBand::Vertical> reach = m_rubberBand.stretch(m_geometry, point);
    const QRectF area = m_geometry.gridArea();
    // Only the vertical reach counts, as a drawn block spans the whole grid width. Without a reach
    // the frame is empty, and mouseUp adds nothing.
    m_rubberBand.setFrame(reach ? QRectF(area.left(), reach->top, area.width(), reach->height) : QRectF());
}

void RVCDayTimeLines::mouseUp()
{
    if (m_rubberBand.isNewDrawing() && m_calendar && m_currentDate && !m_rubberBand.frame().isEmpty()) {
        if (const std::optional<DaySeconds::Span> span = m_geometry.drawnSpan(m_rubberBand.frame())) {
            if (!m_intervals)
                m_intervals.emplace();
            // Added as a plain block first; the merge then joins it with the others and drops a
            // non-working placeholder.
            m_intervals->push_back({DaySeconds::interval(span->begin, span->end), CalendarIntervalType::Regular});
            mergeIntervals(*span);
            finishEdit();
        }
    }
    m_rubberBand.finish();
}

void RVCDayTimeLines::selectedTimeInterval(int index)
{
    // An index out of range or a block without working time clears the selection.
    const bool valid = m_intervals && index >= 0 && index < static_cast<int>(m_intervals->size())
        && (*m_intervals)[index].hasWorkingInterval();
    m_selected = valid ? index : -1;
}

bool RVCDayTimeLines::deletedTimeInterval(int index)
{
    if (!m_calendar || !m_currentDate || !m_intervals || index < 0
        || index >= static_cast<int>(m_intervals->size()) || !(*m_intervals)[index].hasWorkingInterval())
        return false;
    m_intervals->erase(m_intervals->begin() + index);
    m_selected = -1;
    const bool bare = std::none_of(m_intervals->begin(), m_intervals->end(),
                                   [](const RVTimeIntervalItem& item) { return item.hasWorkingInterval(); });
    // The placeholder is what makes commitDayException mark the day as non-working; an empty list
    // would change nothing there.
    if (bare)
        *m_intervals = {RVTimeIntervalItem::nonWorking()};
    // The deleted times are gone from the date, not only hidden by the box,
    // before the page reads the day again.
    finishEdit([&] {
        if (bare)
            targetException().setWorkingTimes({});
    });
    return true;
}

void RVCDayTimeLines::changedTimeInterval(int index, const QRectF& frame)
{
    if (!m_calendar || !m_currentDate || !m_intervals || index < 0
        || index >= static_cast<int>(m_intervals->size()) || !(*m_intervals)[index].hasWorkingInterval())
        return;
    // A frame that gives no span leaves the block and the calendar as they were.
    const std::optional<DaySeconds::Span> span = m_geometry.movedSpan(frame);
    if (!span)
        return;
    (*m_intervals)[index].interval = DaySeconds::interval(span->begin, span->end);
    const int kept = mergeIntervals(*span);
    // The merge renumbers the blocks: another block's selection would mark
    // a different one.
    m_selected = m_selected == index ? kept : -1;
    finishEdit();
}

// Rebuilds the list from the joined spans and returns the new index of the block that took in
// kept, or -1.
int RVCDayTimeLines::mergeIntervals(const DaySeconds::Span& kept)
{
    std::vector<DaySeconds::Span> spans;
    for (const RVTimeIntervalItem& item : *m_intervals) {
        if (item.hasWorkingInterval())
            spans.push_back(DaySeconds::span(*item.interval));
    }
    int keptIndex = -1;
    m_intervals->clear();
    for (const DaySeconds::Span& span : DaySeconds::merged(std::move(spans))) {
        // The begin of kept is looked for because its own bounds may be gone: when 9-12, 13-17 and
        // a kept 11-14 join into 9-17, the block holding 11 is the one. If two blocks meet at that
        // point, the later one wins.
        if (span.begin <= kept.begin && kept.begin <= span.end)
            keptIndex = static_cast<int>(m_intervals->size());
        m_intervals->push_back({DaySeconds::interval(span.begin, span.end), CalendarIntervalType::Regular});
    }
    return keptIndex;
}

// The order matters: commitDayException does nothing until the flag is set, and the refresh block
// comes last so that whoever reads the calendar there finds the finished edit.
void RVCDayTimeLines::finishEdit(const std::function<void()>& afterCommit)
{
    m_nonWorkingBox = std::none_of(m_intervals->begin(), m_intervals->end(),
                                   [](const RVTimeIntervalItem& item) { return item.hasWorkingInterval(); });
    m_dayNotUsedBaseCalendar = true;
    commitDayException();
    if (afterCommit)
        afterCommit();
    m_refreshBlock();
}

bool RVCDayTimeLines::pressBlock(int index, const QPointF& pointer)
{
    if (!m_intervals || index < 0 || index >= static_cast<int>(m_intervals->size())
        || !(*m_intervals)[index].hasWorkingInterval())
        return false;
    selectedTimeInterval(index);
    m_gestureIndex = index;
    m_gesture.emplace();
    // The gesture works on the block's frame; m_intervals keeps the old times until releaseBlock.
    m_gesture->press(m_geometry, frameOfItem((*m_intervals)[index]), pointer, false);
    return true;
}

void RVCDayTimeLines::dragBlock(const QPointF& pointer)
{
    if (m_gesture)
        m_gesture->drag(pointer);
}

void RVCDayTimeLines::releaseBlock()
{
    if (!m_gesture)
        return;
    // Copied and ended before the change is applied, because that calls the refresh block, and
    // blockFrames would still show the held frame. A press without movement writes nothing, so a
    // click creates no exception.
    const BlockGesture gesture = *m_gesture;
    m_gesture.reset();
    if (gesture.changed())
        changedTimeInterval(m_gestureIndex, gesture.frame());
}

std::optional<BlockGesture::Cursor> RVCDayTimeLines::cursorAt(const QPointF& point) const
{
    // While a new block is being drawn the cursor stays the same, even over existing blocks.
    if (m_rubberBand.isNewDrawing() && !m_rubberBand.frame().isEmpty())
        return BlockGesture::Cursor::UpDown;
    const int index = blockAt(point);
    // A hit from blockAt implies that m_intervals has a value, so it is read unchecked after the
    // index test.
    if (index < 0 || !(*m_intervals)[index].hasWorkingInterval())
        return std::nullopt;
    return BlockGesture::cursorAt(frameOfItem((*m_intervals)[index]), point, false);
}
