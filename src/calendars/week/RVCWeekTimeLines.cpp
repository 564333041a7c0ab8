/*
 * Turns a calendar's week into blocks and writes edited blocks back. Loading gathers one interval
 * list per column, and makeWeekItems joins equal intervals of neighbouring columns into blocks;
 * dayLists runs the other way, and totals, merging and committing start from it. A drawn or moved
 * block first changes the block lists and the calendar's week days, then the merge rebuilds the
 * blocks and commits them. The own-day mark decides in the commit whether a day's entry is written
 * or removed, so edits must set it beforehand.
 */
#include "RVCWeekTimeLines.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "DaySeconds.h"
#include "WorkTimeText.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int ColumnCount = 7;

const std::vector<RVTimeIntervalWeekItem> NoBlocks;

unsigned dayBit(qint64 day)
{
    // Day 1 gives 2 and day 7 gives 128. A day outside 1 to 7 gives no bit, so it cannot be marked
    // as own, and dropRepeatedWeekDays does not take it for a repeat.
    return (day >= 1 && day <= 7) ? 1u << day : 0u;
}

} // namespace

RVCWeekTimeLines::RVCWeekTimeLines(int firstWeekday)
    : m_firstWeekday(firstWeekday)
{
    rebuildWeekColumns();
}

void RVCWeekTimeLines::rebuildWeekColumns()
{
    int first = m_firstWeekday > 0 ? m_firstWeekday : DateHelper::firstWeekday();
    if (first < 1 || first > 7)
        first = 1;
    m_columnsWeekday.clear();
    // With first = 2 the columns get 2, 3, 4, 5, 6, 7, 1: the last one is (2 - 1 + 6) % 7 + 1 = 1.
    for (int column = 0; column < ColumnCount; ++column)
        m_columnsWeekday.push_back((first - 1 + column) % 7 + 1);
}

qint64 RVCWeekTimeLines::weekDayOfColumn(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columnsWeekday.size()))
        return 0;
    return m_columnsWeekday[column];
}

// An unknown day also answers 0, just like the day of the first column, so the result alone does
// not tell them apart.
int RVCWeekTimeLines::columnOfWeekDay(qint64 day) const
{
    const auto found = std::find(m_columnsWeekday.begin(), m_columnsWeekday.end(), day);
    return found == m_columnsWeekday.end() ? 0 : static_cast<int>(found - m_columnsWeekday.begin());
}

// A working day whose intervals all belong to blocks from earlier columns has no entry here and
// gets the shared empty list.
const std::vector<RVTimeIntervalWeekItem>& RVCWeekTimeLines::blocksOfDay(qint64 day) const
{
    const auto found = m_intervalsDic.find(day);
    return found == m_intervalsDic.end() ? NoBlocks : found->second;
}

// A block is stored only under the first day it covers, so the path is looked up by its start
// column. The pointer leads into that day's vector and must not be used after the vector changes.
const RVTimeIntervalWeekItem* RVCWeekTimeLines::block(const RVWHIndexPath& path) const
{
    const auto& blocks = blocksOfDay(weekDayOfColumn(path.column.startColumn));
    if (path.indexElement < 0 || path.indexElement >= static_cast<int>(blocks.size()))
        return nullptr;
    return &blocks[path.indexElement];
}

bool RVCWeekTimeLines::isRestDayBoxOn(int column) const
{
    return column >= 0 && column < ColumnCount && m_restBoxes[column];
}

double RVCWeekTimeLines::workTimeSeconds(int column) const
{
    return (column >= 0 && column < ColumnCount) ? m_workSeconds[column] : 0.0;
}

bool RVCWeekTimeLines::isOwnDay(qint64 day) const
{
    return (m_ownDays & dayBit(day)) != 0;
}

void RVCWeekTimeLines::markOwn(qint64 day)
{
    m_ownDays |= dayBit(day);
}

void RVCWeekTimeLines::setBox(qint64 day, bool on)
{
    const int column = columnOfWeekDay(day);
    m_restBoxes[column] = on;
}

QString RVCWeekTimeLines::workTimeText(int column) const
{
    return WorkTimeText::of(m_calendar, workTimeSeconds(column));
}

void RVCWeekTimeLines::loadWeekIntervals()
{
    // The blocks are made anew: a gesture would hold on to another one.
    m_gesture.reset();
    m_ownDays = 0;
    m_intervalsDic.clear();
    DayLists lists;
    for (int column = 0; column < ColumnCount; ++column) {
        const qint64 day = weekDayOfColumn(column);
        std::vector<TimeIntervale> found;
        // The calendar's own week decides first: a rest day there stays empty, own intervals win,
        // and only then is the base calendar asked. A rest day gets no own mark, so a commit
        // leaves its entry alone until an edit marks the day.
        if (m_calendar && !m_calendar->isRestWeekDayBool(day)) {
            if (const auto& own = m_calendar->weekDayIntervals(day); !own.empty()) {
                found = own;
                markOwn(day);
            } else if (!m_calendar->isRestWeekDayBaseCalendarBool(day, true)) {
                found = m_calendar->weekDayIntervalsBaseCalendar(day, true);
            }
        }
        // Rest days get their single block here, while working days wait in the lists, because
        // joining them needs the later columns as well.
        m_restBoxes[column] = found.empty();
        if (found.empty())
            m_intervalsDic[day] = {RVTimeIntervalWeekItem::nonWorking(column)};
        else
            lists[day] = std::move(found);
    }
    makeWeekItems(std::move(lists));
    updateWorkTimeLabels();
}

// Goes from left to right and takes each interval out of the following columns as long as they
// hold the same span. With 9:00 to 12:00 on columns 0 to 4, column 0 makes one block with 4
// further columns, and the other four lists lose that entry. The first column without it ends the
// block, so the same hours later in the week start a new one.
void RVCWeekTimeLines::makeWeekItems(DayLists lists)
{
    m_countWorkingInterval = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        const qint64 day = weekDayOfColumn(column);
        const std::vector<TimeIntervale> list = lists[day];
        // Empty means a rest day, whose block the caller has already stored, or a day whose
        // intervals were all taken by earlier blocks.
        if (list.empty())
            continue;
        std::vector<RVTimeIntervalWeekItem> made;
        for (const TimeIntervale& interval : list) {
            const DaySeconds::Span span = DaySeconds::span(interval);
            int further = 0;
            for (int next = column + 1; next < ColumnCount; ++next) {
                auto& other = lists[weekDayOfColumn(next)];
                const auto same = std::find_if(other.begin(), other.end(), [&span](const TimeIntervale& each) {
                    return DaySeconds::span(each) == span;
                });
                if (same == other.end())
                    break;
                other.erase(same);
                ++further;
            }
            made.push_back(RVTimeIntervalWeekItem::working(interval, {column, further}));
            // Counts blocks, not days: five equal days joined into one block count once.
            // deletedTimeInterval relies on this number.
            ++m_countWorkingInterval;
        }
        m_intervalsDic[day] = std::move(made);
    }
}

std::vector<TimeIntervale> RVCWeekTimeLines::dayList(int column) const
{
    const DayLists lists = dayLists();
    const auto found = lists.find(weekDayOfColumn(column));
    return found == lists.end() ? std::vector<TimeIntervale>() : found->second;
}

// Spreads each working block over the columns it covers. The lists follow the blocks' start
// columns, not the clock: if 13:00 to 17:00 starts in column 0 and 9:00 to 12:00 in column 1,
// column 1 lists the afternoon first. Days without working time get no key.
RVCWeekTimeLines::DayLists RVCWeekTimeLines::dayLists() const
{
    DayLists lists;
    for (int column = 0; column < ColumnCount; ++column) {
        for (const RVTimeIntervalWeekItem& item : blocksOfDay(weekDayOfColumn(column))) {
            if (!item.isWorking() || !item.interval || !item.columnIndex)
                continue;
            // The columns are held to 0 to 6, since a column outside the grid would file the
            // interval under week day 0.
            const int last = std::min(item.columnIndex->endColumn(), ColumnCount - 1);
            for (int covered = std::max(item.columnIndex->startColumn, 0); covered <= last; ++covered)
                lists[weekDayOfColumn(covered)].push_back(*item.interval);
        }
    }
    return lists;
}

// Must run after the blocks are in place, since the totals come from them. Two intervals of 4
// hours give 14400 + 14400 = 28800 seconds; a day without a list gets 0.
void RVCWeekTimeLines::updateWorkTimeLabels()
{
    const DayLists lists = dayLists();
    for (int column = 0; column < ColumnCount; ++column) {
        double total = 0.0;
        const auto found = lists.find(weekDayOfColumn(column));
        if (m_calendar && found != lists.end()) {
            for (const TimeIntervale& interval : found->second)
                total += interval.endInterval() - interval.beginningInterval();
        }
        m_workSeconds[column] = std::max(total, 0.0);
    }
}

// Needs a calendar, which the callers check first. Even a mere request changes the calendar when
// the day is missing, because it is then added.
CVWeekDay& RVCWeekTimeLines::ownWeekDay(qint64 day)
{
    if (CVWeekDay* own = m_calendar->weekDay(day))
        return *own;
    return m_calendar->addWeekDay(day);
}

// A day with intervals is written if it is own; otherwise its entry is removed. An own day without
// intervals only has its working flag set from the day box, and its times are not rewritten. A day
// that is neither own nor has intervals is left as it is.
void RVCWeekTimeLines::commitWeekDays()
{
    if (!m_calendar)
        return;
    dropRepeatedWeekDays();
    DayLists lists = dayLists();
    for (int column = 0; column < ColumnCount; ++column) {
        const qint64 day = weekDayOfColumn(column);
        std::vector<TimeIntervale>& list = lists[day];
        const bool rest = m_restBoxes[column];
        if (!list.empty()) {
            // The list comes in block order, so it is sorted before it is stored.
            RVTimeIntervalWeekItem::sortIntervals(list);
            if (isOwnDay(day)) {
                CVWeekDay& own = ownWeekDay(day);
                own.setIsDayWorking(!rest);
                own.setWorkingTimes(list);
            } else {
                m_calendar->weekDays().erase(std::remove_if(m_calendar->weekDays().begin(),
                                                            m_calendar->weekDays().end(),
                                                            [day](const CVWeekDay& each) { return each.dayType() == day; }),
                                             m_calendar->weekDays().end());
            }
        } else if (isOwnDay(day)) {
            ownWeekDay(day).setIsDayWorking(!rest);
        }
    }
    m_calendar->refreshWeekIntervals();
}

void RVCWeekTimeLines::dropRepeatedWeekDays()
{
    // A damaged week may hold a day twice: the first, which every lookup
    // answers from, is the one that stays.
    unsigned seen = 0;
    auto& days = m_calendar->weekDays();
    days.erase(std::remove_if(days.begin(), days.end(),
                              [&seen](const CVWeekDay& each) {
                                  const unsigned bit = dayBit(each.dayType());
                                  const bool again = (seen & bit) != 0;
                                  seen |= bit;
                                  return again;
                              }),
               days.end());
}

// The lists are read before the blocks are cleared, since the blocks are their source. A day that
// rests in the calendar loses its intervals here, which is why edits call makeWorkingWith before
// merging. With 9:00 to 12:00 present and 11:00 to 14:00 drawn, the day ends up with 9:00 to
// 14:00.
void RVCWeekTimeLines::mergeWeekIntervals()
{
    DayLists lists = dayLists();
    m_intervalsDic.clear();
    for (int column = 0; column < ColumnCount; ++column) {
        const qint64 day = weekDayOfColumn(column);
        const bool rest = !m_calendar || m_calendar->isRestWeekDayBool(day);
        std::vector<TimeIntervale> merged = rest ? std::vector<TimeIntervale>() : DaySeconds::merged(lists[day]);
        if (merged.empty())
            m_intervalsDic[day] = {RVTimeIntervalWeekItem::nonWorking(column)};
        // The commit below reads the boxes, so an own day left without intervals is stored as a
        // rest day.
        m_restBoxes[column] = merged.empty();
        lists[day] = std::move(merged);
    }
    makeWeekItems(std::move(lists));
    updateWorkTimeLabels();
    commitWeekDays();
}

QRectF RVCWeekTimeLines::frameOfBlock(const RVTimeIntervalWeekItem& item) const
{
    // The length counts further columns, so a block on a single day has 0 there and is drawn 0 + 1
    // columns wide.
    const RVWHColumnIndex columns = item.columnIndex.value_or(RVWHColumnIndex{});
    std::optional<DaySeconds::Span> span;
    if (item.isWorking() && item.interval)
        span = DaySeconds::span(*item.interval);
    const auto [top, bottom] = m_geometry.verticalExtent(span);
    return QRectF(m_geometry.blockX(columns.startColumn), top, m_geometry.blockWidth(columns.lenght + 1),
                  bottom - top);
}

std::vector<RVCWeekTimeLines::BlockFrame> RVCWeekTimeLines::blockFrames() const
{
    std::vector<BlockFrame> frames;
    for (int column = 0; column < ColumnCount; ++column) {
        const auto& blocks = blocksOfDay(weekDayOfColumn(column));
        for (int index = 0; index < static_cast<int>(blocks.size()); ++index) {
            const RVTimeIntervalWeekItem& item = blocks[index];
            const RVWHIndexPath path{index, item.columnIndex.value_or(RVWHColumnIndex{column, 0})};
            const bool selected = !m_selected.isNone() && m_selected.indexElement == index
                && m_selected.column.startColumn == path.column.startColumn;
            frames.push_back({path, frameOfBlock(item), item.type, selected});
        }
    }
    if (m_gesture) {
        const auto held = std::find_if(frames.begin(), frames.end(),
                                       [this](const BlockFrame& each) { return each.path == m_gesturePath; });
        if (held != frames.end()) {
            held->frame = m_gesture->frame();
            // Moves the held block to the end and keeps the order of the others: A, B, C with A
            // held becomes B, C, A. blockAt searches from the end and so meets it first.
            std::rotate(held, held + 1, frames.end());
        }
    }
    return frames;
}

RVWHIndexPath RVCWeekTimeLines::blockAt(const QPointF& point) const
{
    const std::vector<BlockFrame> frames = blockFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->frame.contains(point))
            return it->path;
    }
    return RVWHIndexPath::none();
}

void RVCWeekTimeLines::mouseDown(const QPointF& point)
{
    m_drawStartColumn = m_geometry.clampedColumnAtX(point.x());
    // Index -1 matches no block in blockFrames, so a press on empty ground takes the highlight
    // away.
    m_selected = {-1, {m_drawStartColumn, 1}};
    m_rubberBand.press(m_geometry, point);
}

void RVCWeekTimeLines::mouseDragged(const QPointF& point)
{
    if (!m_rubberBand.isNewDrawing())
        return;
    const std::optional<RubberBand::Vertical> reach = m_rubberBand.stretch(m_geometry, point);
    const QRectF area = m_geometry.gridArea();
    // The pointer may leave the grid during a drag: x is held to the grid's edges first, then the
    // column to 0 to 6.
    const int column = std::clamp(m_geometry.columnAtX(std::clamp(point.x(), area.left(), area.right())), 0,
                                  ColumnCount - 1);
    // Dragging from column 4 back to column 2 gives first = 2 and span = 2, a band 3 columns wide.
    const int first = std::min(column, m_drawStartColumn);
    const int span = std::abs(column - m_drawStartColumn);
    // Without a vertical reach the band becomes empty, and a release then adds no block.
    m_rubberBand.setFrame(reach ? QRectF(m_geometry.blockX(first), reach->top, m_geometry.blockWidth(span + 1),
                                         reach->height)
                                : QRectF());
}

// Returns how many columns follow the first, not the total: a frame from column 1 to column 3 sets
// first to 1 and returns 2. The last column is never taken below the first, so the result is not
// negative.
int RVCWeekTimeLines::columnSpanFromFrame(const QRectF& frame, int& first) const
{
    first = std::clamp(m_geometry.columnAtX(frame.left()), 0, ColumnCount - 1);
    const int last = std::clamp(m_geometry.columnAtX(frame.right()), first, ColumnCount - 1);
    return last - first;
}

// Only a resting day has its flag and times set here. A day already at work gets the interval from
// the blocks at the commit, and without the own mark that commit would remove the entry.
void RVCWeekTimeLines::makeWorkingWith(qint64 day, const TimeIntervale& interval)
{
    CVWeekDay& own = ownWeekDay(day);
    if (!own.isDayWorking()) {
        own.setIsDayWorking(true);
        own.setWorkingTimes({interval});
    }
    markOwn(day);
}

void RVCWeekTimeLines::mouseUp()
{
    if (m_rubberBand.isNewDrawing() && m_calendar && !m_rubberBand.frame().isEmpty()) {
        if (const std::optional<DaySeconds::Span> span = m_geometry.drawnSpan(m_rubberBand.frame())) {
            const TimeIntervale interval = DaySeconds::interval(span->begin, span->end);
            int first = 0;
            const int further = columnSpanFromFrame(m_rubberBand.frame(), first);
            // In a rest day's column the new block stands beside the non-working one for a moment;
            // dayLists skips that one and the merge clears it.
            m_intervalsDic[weekDayOfColumn(first)].push_back(
                RVTimeIntervalWeekItem::working(interval, {first, further}));
            for (int column = first; column <= first + further; ++column)
                makeWorkingWith(weekDayOfColumn(column), interval);
            mergeWeekIntervals();
        }
    }
    m_rubberBand.finish();
}

void RVCWeekTimeLines::selectedTimeInterval(const RVWHIndexPath& path)
{
    // The columns are taken from the block itself, so the selection carries its real length
    // whatever the path says.
    const RVTimeIntervalWeekItem* item = block(path);
    if (item && item->isWorking() && item->columnIndex)
        m_selected = {path.indexElement, *item->columnIndex};
    else
        m_selected = RVWHIndexPath::none();
}

void RVCWeekTimeLines::reload()
{
    // Comes first because the blocks are placed by these columns, and without a fixed first week
    // day the user's setting is read anew.
    rebuildWeekColumns();
    loadWeekIntervals();
}

bool RVCWeekTimeLines::deletedTimeInterval(const RVWHIndexPath& path)
{
    const RVTimeIntervalWeekItem* item = block(path);
    if (!m_calendar || !item || !item->isWorking() || !item->columnIndex || m_countWorkingInterval < 2)
        return false;
    // Copied before the erase below, after which item must not be used.
    const RVWHColumnIndex columns = *item->columnIndex;
    auto& list = m_intervalsDic[weekDayOfColumn(path.column.startColumn)];
    list.erase(list.begin() + path.indexElement);
    // Exactly the deleted interval leaves each day it covered: a day that
    // other blocks still cover keeps theirs, a day left bare becomes a rest day.
    const DayLists lists = dayLists();
    for (int column = columns.startColumn; column <= std::min(columns.endColumn(), ColumnCount - 1); ++column) {
        const qint64 day = weekDayOfColumn(column);
        // Days that keep other blocks are marked too: the commit would otherwise remove their
        // entries, and the deleted interval could return from the base calendar.
        markOwn(day);
        const auto found = lists.find(day);
        if (found == lists.end() || found->second.empty()) {
            ownWeekDay(day).setIsDayWorking(false);
            m_restBoxes[column] = true;
        }
    }
    commitWeekDays();
    reload();
    m_selected = RVWHIndexPath::none();
    return true;
}

void RVCWeekTimeLines::changedTimeInterval(const RVWHIndexPath& path, const QRectF& frame)
{
    const RVTimeIntervalWeekItem* item = block(path);
    if (!m_calendar || !item || !item->isWorking() || !item->columnIndex)
        return;
    const std::optional<DaySeconds::Span> span = m_geometry.movedSpan(frame);
    if (!span)
        return;
    const RVWHColumnIndex before = *item->columnIndex;
    // The days the block leaves are marked first. One that ends up bare is then stored as a rest
    // day; unmarked, it would stay untouched in the calendar.
    for (int column = before.startColumn; column <= std::min(before.endColumn(), ColumnCount - 1); ++column)
        markOwn(weekDayOfColumn(column));
    const TimeIntervale interval = DaySeconds::interval(span->begin, span->end);
    auto& oldList = m_intervalsDic[weekDayOfColumn(path.column.startColumn)];
    // Erasing comes before adding, because both may work on the same list and the index counts in
    // the old one.
    oldList.erase(oldList.begin() + path.indexElement);

    int first = 0;
    const int further = columnSpanFromFrame(frame, first);
    auto& newList = m_intervalsDic[weekDayOfColumn(first)];
    newList.push_back(RVTimeIntervalWeekItem::working(interval, {first, further}));
    RVTimeIntervalWeekItem::sortItems(newList);
    for (int column = first; column <= first + further; ++column)
        makeWorkingWith(weekDayOfColumn(column), interval);
    // The merge renumbers the blocks: a kept selection would mark another.
    m_selected = RVWHIndexPath::none();
    mergeWeekIntervals();
}

void RVCWeekTimeLines::checkBoxActionWithButton(int column, bool on)
{
    const qint64 day = weekDayOfColumn(column);
    if (!m_calendar || day == 0)
        return;
    if (on) {
        const bool othersRest = std::all_of(m_columnsWeekday.begin(), m_columnsWeekday.end(), [&](qint64 each) {
            return each == day || m_restBoxes[columnOfWeekDay(each)];
        });
        // The week keeps at least one working day.
        if (!othersRest)
            ownWeekDay(day).setIsDayWorking(false);
    } else {
        // Looked up before ownWeekDay can add an entry for the day; the standard hours step in
        // when the lookup finds none.
        std::vector<TimeIntervale> times = m_calendar->weekDayIntervalsDeepeningAll(day, true);
        if (times.empty())
            times = CVCalendar::standartInterval();
        CVWeekDay& own = ownWeekDay(day);
        // Times still stored in the day's entry win over those looked up.
        if (own.workingTimes().empty())
            own.setWorkingTimes(std::move(times));
        own.setIsDayWorking(true);
    }
    m_calendar->refreshWeekIntervals();
    // Runs after a refusal too, so the boxes show the calendar's state and not the requested one.
    loadWeekIntervals();
}

bool RVCWeekTimeLines::pressBlock(const RVWHIndexPath& path, const QPointF& pointer)
{
    const RVTimeIntervalWeekItem* item = block(path);
    if (!item || !item->isWorking() || !item->columnIndex)
        return false;
    selectedTimeInterval(path);
    // Holds the block's own columns, because blockFrames finds the held block by comparing whole
    // paths.
    m_gesturePath = {path.indexElement, *item->columnIndex};
    m_gesture.emplace();
    m_gesture->press(m_geometry, frameOfBlock(*item), pointer, true);
    return true;
}

void RVCWeekTimeLines::dragBlock(const QPointF& pointer)
{
    if (m_gesture)
        m_gesture->drag(pointer);
}

void RVCWeekTimeLines::releaseBlock()
{
    if (!m_gesture)
        return;
    // The gesture is copied and ended before the change is reported: the change rebuilds the
    // blocks, and a live gesture would put its frame on whichever block then has that path.
    const BlockGesture gesture = *m_gesture;
    m_gesture.reset();
    if (gesture.changed())
        changedTimeInterval(m_gesturePath, gesture.frame());
}

std::optional<BlockGesture::Cursor> RVCWeekTimeLines::cursorAt(const QPointF& point) const
{
    // A visible band is asked about first, so blocks under it do not alter the cursor.
    if (m_rubberBand.isNewDrawing() && !m_rubberBand.frame().isEmpty())
        return BlockGesture::Cursor::UpDown;
    const RVWHIndexPath path = blockAt(point);
    const RVTimeIntervalWeekItem* item = block(path);
    if (!item || !item->isWorking())
        return std::nullopt;
    return BlockGesture::cursorAt(frameOfBlock(*item), point, true);
}
