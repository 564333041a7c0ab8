/*
 * Keeps the effort lines, the running totals of effort and duration that a set of assigned people
 * builds up over the window of working days. An item's people are reduced to calendar and rate
 * pairs, those to a byte shape, and a key whose shape already has a line over the current window
 * takes that line instead of filling its own. Keys own their lines through shared pointers while
 * the index by shape holds weak ones, so a line lives for as long as a key holds it. Code that
 * changes the lines notes the change first, which retires the pointer kept by the last lookup. The
 * last methods work out which people and calendars are in use.
 */
#include "CVTimeLines.h"

#include "CVCalendar.h"
#include "WorkTimeDocument.h"
#include "WorkTimeItem.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"
#include "WorkTimeStaff.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_set>

namespace {

// Stands in for a line that does not exist, so that a lookup by key can return a reference in
// every case. It is one constant object for the whole program, holding whatever a default-made
// line holds.
const EffortLine& emptyLine()
{
    static const EffortLine none;
    return none;
}

// What a piece yields per working second for one item: whether its people
// (or, without people, the project calendar) work in it, and their summed
// units times productivity.
struct PieceRate {
    // True as soon as one person's calendar works in the piece, even when that person's factor is
    // 0; the effort rate alone decides whether the piece gets a record.
    bool works = false;
    double effortPerSecond = 0.0;
};

} // namespace

const EffortLine& CVTimeLines::getEffortLineWithTask(const WorkTimeItem* item) const
{
    return getValuesLine(getID(item));
}

const EffortLine* CVTimeLines::findLine(const QString& key) const
{
    // Most questions in a row are about the same line: it is looked up once
    // for as long as no line is built or dropped.
    const auto sameKey = [&key](const QString& kept) {
        // Copies of a QString share their data, so comparing pointer and size usually settles the
        // match without reading the characters; the full comparison is left for equal text held
        // elsewhere.
        return (kept.constData() == key.constData() && kept.size() == key.size()) || kept == key;
    };
    if (m_lineCache.filled && m_lineCache.changeCount == m_changeCount && sameKey(m_lineCache.key))
        return m_lineCache.line;
    const auto found = m_lines.constFind(key);
    const EffortLine* line = found == m_lines.constEnd() ? nullptr : found.value().get();
    // A miss is kept too, as a null pointer, so asking again for a key without a line costs no
    // second lookup. The new entry starts unsettled, as nothing here has compared the line with
    // the window.
    m_lineCache = LineCache{key, line, m_changeCount, true};
    return line;
}

const EffortLine& CVTimeLines::getValuesLine(const QString& key) const
{
    // An empty key stands for the line stored under "None", the same replacement that is made when
    // a line is stored.
    const EffortLine* line = key.isEmpty() ? findLine(QStringLiteral("None")) : findLine(key);
    return line ? *line : emptyLine();
}

std::vector<QString> CVTimeLines::effortLineKeys() const
{
    // The keys come in the hash's own order, which is arbitrary and may change when lines are
    // added.
    std::vector<QString> keys;
    keys.reserve(static_cast<std::size_t>(m_lines.size()));
    for (auto it = m_lines.constBegin(); it != m_lines.constEnd(); ++it)
        keys.push_back(it.key());
    return keys;
}

bool CVTimeLines::hasValuesLine(const QString& key) const
{
    // The key is taken literally: unlike in getValuesLine, an empty one is not turned into "None",
    // and as lines are stored under "None" instead, it finds nothing here.
    return m_lines.contains(key);
}

// Gives one entry per assigned person whom the project still knows, in the order of the item's
// resources. The result is empty for a null item, for an item without people and for one whose
// people are all unknown; the callers then follow the project calendar.
std::vector<CVTimeLines::StaffRate> CVTimeLines::staffRates(const WorkTimeItem* item) const
{
    std::vector<StaffRate> staff;
    WorkTimeProject* owner = project();
    if (item && owner) {
        for (const auto& [id, amount] : item->resources()) {
            const WorkTimeStaff* person = owner->staffFromID(id);
            if (!person)
                continue;
            // An assignment counts only up to the person's own units, and both percentages become
            // fractions. With 150 assigned, 100 units available and a productivity of 80, the
            // factor is 0.8 * 100 / 100 = 0.8 effort seconds per working second.
            const double units = std::min(amount, person->unit());
            staff.push_back({person->calendarID().value_or(0), person->productivity() / 100.0 * units / 100.0});
        }
    }
    return staff;
}

QByteArray CVTimeLines::shapeOf(const std::vector<StaffRate>& staff) const
{
    // The exact bits of each rate: rates summed in another order or
    // rounded otherwise may give other totals.
    QByteArray shape;
    const auto append = [&shape](const auto& value) {
        shape.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    if (staff.empty()) {
        // The marker byte keeps the two kinds of shape apart: without people a shape is 1 + 8 = 9
        // bytes, with people it is a multiple of 16, so the two can never be equal.
        shape.append('P');
        append(calendarClass(projectCalendarID().value_or(0)));
        return shape;
    }
    shape.reserve(static_cast<qsizetype>(staff.size() * (sizeof(qint64) + sizeof(double))));
    for (const StaffRate& person : staff) {
        append(calendarClass(person.calendarID));
        append(person.factor);
    }
    return shape;
}

// Returns the id that stands for every calendar working in the same pieces as this one. The
// classes are worked out for all calendars at once and kept until the days or the week template
// change, so a class holds only for the present window and may split when days are added.
qint64 CVTimeLines::calendarClass(qint64 calendarID) const
{
    if (m_calendarClassesCount != m_daysChangeCount) {
        // Each calendar's pieces: the distinct intervals it works in, in the
        // order first met. Calendars with the same list are one class.
        std::unordered_set<const CVTimeLineInterval*> seen;
        std::map<qint64, std::vector<std::size_t>> worksIn;
        std::size_t count = 0;
        const auto add = [&](const CVTimeLineInterval* interval) {
            // Weeks share the template's intervals, so the same interval turns up many times; it
            // is numbered only on its first appearance, and later ones add nothing to the
            // comparison.
            if (!seen.insert(interval).second)
                return;
            const std::size_t index = count++;
            for (qint64 id : interval->calendarIdsUsed) {
                std::vector<std::size_t>& pieces = worksIn[id];
                // An id listed twice in one interval must count once, or its list would differ
                // from that of a calendar working in just the same pieces.
                if (pieces.empty() || pieces.back() != index)
                    pieces.push_back(index);
            }
        };
        for (const auto& day : m_oneWeekFromDay) {
            for (const auto& interval : day)
                add(interval.get());
        }
        for (const CVTimeLineDay& day : m_days) {
            for (const CVTimeLine& piece : day.intervals)
                add(piece.lineInterval.get());
        }
        std::map<std::vector<std::size_t>, qint64> firstOfClass;
        m_calendarClasses.clear();
        // The map runs through the ids in rising order, so the lowest id of a class names it. If
        // calendars 3 and 7 both work in pieces 0 and 2, the first to arrive is 3, and both get
        // class 3.
        for (const auto& [id, pieces] : worksIn)
            m_calendarClasses.insert(id, firstOfClass.try_emplace(pieces, id).first->second);
        m_calendarClassesCount = m_daysChangeCount;
    }
    // A calendar in no piece yields nothing anywhere, as every other such one.
    return m_calendarClasses.value(calendarID, std::numeric_limits<qint64>::min());
}

// The days generation does not move when days are added after the last, so the day count and the
// outer dates are compared as well. Over an empty window there are no dates to compare, and a
// count of 0 decides.
bool CVTimeLines::builtOverCurrentWindow(const EffortLine& line) const
{
    return line.built && line.daysGeneration == m_daysGeneration && line.templateGeneration == m_templateGeneration
        && line.builtDayCount == m_days.size()
        && (m_days.empty() || (line.builtFirstDay == m_days.front().date && line.builtLastDay == m_days.back().date));
}

std::shared_ptr<EffortLine> CVTimeLines::sharedLine(const QByteArray& shape) const
{
    if (m_sharing == LineSharing::Private)
        return nullptr;
    const auto found = m_linesByShape.constFind(shape);
    if (found == m_linesByShape.constEnd())
        return nullptr;
    // The index does not keep lines alive: once the last key has let go of a line, the lock gives
    // null. A line that is still held but was built over an earlier window is refused too, and the
    // caller's new line then takes its place in the index.
    std::shared_ptr<EffortLine> line = found->lock();
    if (!line || !builtOverCurrentWindow(*line))
        return nullptr;
    return line;
}

void CVTimeLines::forgetUnsharedLines()
{
    // Entries expire only when the last key holding their line goes, so this has an effect only
    // after keys were removed. A leftover entry is never handed out, it merely takes up room.
    for (auto it = m_linesByShape.begin(); it != m_linesByShape.end();) {
        if (it->expired())
            it = m_linesByShape.erase(it);
        else
            ++it;
    }
}

int CVTimeLines::distinctEffortLineCount() const
{
    QSet<const EffortLine*> lines;
    for (const auto& line : m_lines)
        lines.insert(line.get());
    return static_cast<int>(lines.size());
}

// Adds one record per piece that yields effort, with the totals reached at its end, and groups the
// records by day. The totals continue from the line's last record, so fromDay must be the number
// of days the line already covers, or 0 for an empty line; any other value would count days twice
// or leave a gap.
void CVTimeLines::fillEffortLine(const std::vector<StaffRate>& staff, EffortLine& line, std::size_t fromDay) const
{
    const qint64 projectCalendar = projectCalendarID().value_or(0);
    const auto rateOf = [&](const CVTimeLineInterval& interval) {
        PieceRate rate;
        if (staff.empty()) {
            rate.works = interval.searchCalendarID(projectCalendar);
            // Without people one working second yields one second of effort, so effort and
            // duration run alike on such a line.
            rate.effortPerSecond = rate.works ? 1.0 : 0.0;
            return rate;
        }
        for (const StaffRate& person : staff) {
            if (interval.searchCalendarID(person.calendarID)) {
                rate.works = true;
                rate.effortPerSecond += person.factor;
            }
        }
        return rate;
    };
    // Week-template intervals are shared by every week: their rate is worked
    // out once per build. Exception days have intervals of their own.
    std::vector<std::optional<PieceRate>> templateRates;
    const auto rateOfPiece = [&](const CVTimeLine& piece) {
        const int slot = piece.lineInterval->templateSlot;
        // Days built before the calendars were last refreshed hold intervals
        // of an earlier template: their rate is worked out on its own.
        if (piece.isException || slot < 0 || slot >= static_cast<int>(m_templateSlots.size())
            || m_templateSlots[slot] != piece.lineInterval.get())
            return rateOf(*piece.lineInterval);
        if (slot >= static_cast<int>(templateRates.size()))
            templateRates.resize(slot + 1);
        if (!templateRates[slot])
            templateRates[slot] = rateOf(*piece.lineInterval);
        return *templateRates[slot];
    };

    // Counted first so that a new line takes just the memory it needs; a
    // line carried on grows as its vectors do, by a share of what they hold,
    // so that its records are not copied whole each time.
    if (fromDay == 0) {
        std::size_t pieceCount = 0;
        std::size_t dayCount = 0;
        for (const CVTimeLineDay& day : m_days) {
            const std::size_t before = pieceCount;
            for (const CVTimeLine& piece : day.intervals) {
                // The same test as in the loop that writes the records, so that the reserved room
                // matches what is written. Days whose pieces all yield nothing are left out of the
                // day count as well.
                if (rateOfPiece(piece).effortPerSecond * piece.length() != 0.0)
                    ++pieceCount;
            }
            dayCount += pieceCount != before ? 1 : 0;
        }
        line.points.reserve(pieceCount);
        line.days.reserve(dayCount);
    }
    // Carried on from where the line ended, as the loop below would have
    // reached it.
    double effort = line.points.empty() ? 0.0 : line.points.back().endEffort;
    double duration = line.points.empty() ? 0.0 : line.points.back().endDuration;
    if (fromDay == 0) {
        line.durationRises = true;
        line.effortRises = true;
    }
    std::optional<double> previousKey;
    if (!line.days.empty())
        previousKey = line.days.back().dayIndex;
    for (std::size_t at = fromDay; at < m_days.size(); ++at) {
        const CVTimeLineDay& day = m_days[at];
        CVTimeLineValues record;
        record.dayIndex = day.day;
        record.date = day.date;
        // An index and not a pointer, because the vector of points may move its contents while a
        // carried-on line grows.
        record.first = static_cast<qint32>(line.points.size());
        for (const CVTimeLine& piece : day.intervals) {
            const PieceRate rate = rateOfPiece(piece);
            const double length = piece.length();
            const double e = rate.effortPerSecond * length;
            // A piece without effort leaves no trace, not even in the duration: working time of
            // people whose factors sum to 0 does not count on the line.
            if (e == 0.0)
                continue;
            const double d = rate.works ? length : 0.0;
            // Tests the rounded sum, so a negative step clears the flag, and so does one too small
            // to change the total. Once cleared it stays so, also for days carried on later.
            line.durationRises = line.durationRises && duration + d > duration;
            line.effortRises = line.effortRises && effort + e > effort;
            effort += e;
            duration += d;
            // For a piece of 4 hours with two people of factors 1.0 and 0.5 both working, the
            // duration grows by 14400, the effort by 21600, and the rate kept is 21600 / 14400 =
            // 1.5.
            line.points.push_back({piece.start, piece.end, effort, duration, d != 0.0 ? e / d : 1.0});
        }
        record.count = static_cast<qint32>(line.points.size()) - record.first;
        // Days without records are not listed, so the day before in the list may lie several dates
        // back; each record therefore names the key of the day listed before it.
        if (record.count == 0)
            continue;
        record.preDayIndex = previousKey;
        previousKey = record.dayIndex;
        line.days.push_back(record);
    }
    line.built = true;
    // The counter is shared by all engines, so no two fillings get the same stamp, and a line
    // carried on differs from its earlier state.
    line.stamp = ++s_changes;
    line.templateGeneration = m_templateGeneration;
    line.daysGeneration = m_daysGeneration;
    line.builtDayCount = m_days.size();
    // These values depend on the people and the week template alone, and a line is carried on only
    // while both are unchanged, so later calls keep what the first one found.
    if (fromDay == 0) {
        line.worksEveryWeek = std::any_of(m_oneWeekFromDay.begin(), m_oneWeekFromDay.end(), [&](const auto& day) {
            return std::any_of(day.begin(), day.end(),
                               [&](const auto& interval) { return rateOf(*interval).effortPerSecond != 0.0; });
        });
        if (!staff.empty()) {
            line.effortPerSecondAtMost = 0.0;
            // The sum as if everybody worked at once, with negative factors left out, so no piece
            // can yield more per second. Factors 1.0, 0.5 and -0.2 give 1.5.
            for (const StaffRate& person : staff)
                line.effortPerSecondAtMost += std::max(person.factor, 0.0);
        }
    }
    if (!m_days.empty()) {
        line.window = TimeLineLimits{m_days.front().date, m_days.back().date};
        line.builtFirstDay = m_days.front().date;
        line.builtLastDay = m_days.back().date;
    }
}

// Gives the key a line over the present window, replacing any it had: the shared line of its shape
// if there is one, else a new one that later keys of that shape can find. Other keys that held the
// replaced line keep it.
void CVTimeLines::updateCalendarLineWithTask(const WorkTimeItem* item, const QString& idDic)
{
    noteChange();
    const std::vector<StaffRate> staff = staffRates(item);
    QByteArray shape = shapeOf(staff);
    std::shared_ptr<EffortLine> line = sharedLine(shape);
    if (!line) {
        line = std::make_shared<EffortLine>();
        fillEffortLine(staff, *line, 0);
        // The shape is copied into the line before it is moved into the index on the next line;
        // the other way round the line would be left with a moved-from shape.
        line->shape = shape;
        m_linesByShape.insert(std::move(shape), line);
    }
    m_lines.insert(idDic.isEmpty() ? QStringLiteral("None") : idDic, std::move(line));
    m_lineCache = LineCache{};
}

void CVTimeLines::renewCalendarLineWithTask(const WorkTimeItem* item, const QString& idDic)
{
    const QString key = idDic.isEmpty() ? QStringLiteral("None") : idDic;
    const auto found = m_lines.find(key);
    // Carried on only over days added after the last it holds, the days
    // before as they were and the same week template: the totals run on from
    // the window's first day, so anything else is built anew. A line other
    // keys hold is carried on for them all, which is what each would do; it
    // is not carried on for people whose rates or calendars are no longer
    // those it was built for.
    const EffortLine* line = found == m_lines.end() ? nullptr : found->get();
    if (!line || !line->built || line->daysGeneration != m_daysGeneration
        || line->templateGeneration != m_templateGeneration || line->builtDayCount == 0
        || line->builtDayCount > m_days.size() || m_days.front().date != line->builtFirstDay
        || m_days[line->builtDayCount - 1].date != line->builtLastDay) {
        updateCalendarLineWithTask(item, idDic);
        return;
    }
    const std::vector<StaffRate> staff = staffRates(item);
    const QByteArray shape = shapeOf(staff);
    if (shape != line->shape || line->builtDayCount < m_days.size()) {
        // Another key of the same shape may have carried its line on already.
        if (std::shared_ptr<EffortLine> shared = sharedLine(shape)) {
            // The key's old line is let go here and may be destroyed with it, so the raw pointer
            // to it must not be used after the assignment.
            noteChange();
            *found = std::move(shared);
            m_lineCache = LineCache{};
            return;
        }
    }
    // The shape can differ although the people are the same. If calendars 3 and 7 worked alike
    // until the window gained a day on which only 3 has an exception, people of 7 were filed under
    // class 3 and now stand under 7, so their line is built anew.
    if (shape != line->shape) {
        updateCalendarLineWithTask(item, idDic);
        return;
    }
    noteChange();
    if (line->builtDayCount < m_days.size()) {
        // A line other keys hold is not changed under them: the calendars of
        // their people may work otherwise than these on the new days.
        if (found->use_count() > 1) {
            *found = std::make_shared<EffortLine>(*line);
            // The index must point to the copy from now on, so that the other keys of this shape
            // find the line that covers the new days. The copy is filled right after, through the
            // same object.
            m_linesByShape.insert(shape, *found);
        }
        // The number of days already covered is also the index of the first new day: a line built
        // over 365 days goes on at index 365.
        fillEffortLine(staff, **found, (*found)->builtDayCount);
    }
    m_lineCache = LineCache{};
}

// Builds only what is lacking. The first item met with a key builds its line and later items with
// that key are passed over; a line already held is left as it is, even if the window has changed
// since.
void CVTimeLines::addCalendarLines()
{
    WorkTimeProject* owner = project();
    if (!owner)
        return;
    for (const WorkTimeItem* item : owner->projectTasks()) {
        const std::optional<QString> key = item->effortLineID();
        if (key && !key->isEmpty() && !m_lines.contains(*key))
            updateCalendarLineWithTask(item, *key);
    }
}

void CVTimeLines::addCalendarLinesWithIds(const std::vector<QString>& ids)
{
    WorkTimeProject* owner = project();
    if (!owner || ids.empty())
        return;
    for (const WorkTimeItem* item : owner->projectTasks()) {
        const std::optional<QString> key = item->effortLineID();
        if (key && !key->isEmpty() && !m_lines.contains(*key) && std::find(ids.begin(), ids.end(), *key) != ids.end())
            updateCalendarLineWithTask(item, *key);
    }
}

// Drops the lines whose key no item of the project carries. Without a project that is all of them,
// and the line under "None" goes as well unless an item has that very key.
void CVTimeLines::removeNotUsedCalendarLines()
{
    noteChange();
    QSet<QString> used;
    if (WorkTimeProject* owner = project()) {
        for (const WorkTimeItem* item : owner->projectTasks()) {
            const std::optional<QString> key = item->effortLineID();
            if (key && !key->isEmpty())
                used.insert(*key);
        }
    }
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (used.contains(it.key()))
            ++it;
        else
            it = m_lines.erase(it);
    }
    // Must come after the loop, since the weak entries expire only when the keys holding their
    // lines are gone.
    forgetUnsharedLines();
}

bool CVTimeLines::involves(const QString& key, qint64 resourceId)
{
    // The characters on both sides are part of the search, so that an id matches only as a whole:
    // 12 is found in "|12." but not in "|112." or "|120.".
    return key.contains(QLatin1Char('|') + QString::number(resourceId) + QLatin1Char('.'));
}

void CVTimeLines::changeResourcesParameters(const std::vector<qint64>& resourceIds)
{
    noteChange();
    removeNotUsedCalendarLines();
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        const bool drop = std::any_of(resourceIds.begin(), resourceIds.end(),
                                      [&it](qint64 id) { return involves(it.key(), id); });
        // Only this key lets go; a line that another key shares lives on. It cannot be taken up
        // again for changed rates, since the rates are part of the shape it is looked up by.
        if (drop)
            it = m_lines.erase(it);
        else
            ++it;
    }
}

void CVTimeLines::removeResource(qint64 resourceId)
{
    noteChange();
    WorkTimeProject* owner = project();
    const WorkTimeStaff* staff = owner ? owner->staffFromID(resourceId) : nullptr;
    // The person must still be in the project when this is called: for an unknown id no line is
    // dropped, though the change count has moved all the same.
    if (!staff)
        return;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (involves(it.key(), staff->uniqueID()))
            it = m_lines.erase(it);
        else
            ++it;
    }
}

void CVTimeLines::removeResources(const std::vector<qint64>& resourceIds)
{
    for (qint64 id : resourceIds)
        removeResource(id);
}

void CVTimeLines::removeResourcesWithStaffs(const std::vector<WorkTimeStaff*>& staffs)
{
    for (const WorkTimeStaff* staff : staffs)
        removeResource(staff->uniqueID());
}

// Counts the room reserved by the days and their pieces plus what each line reports, so it is a
// lower estimate: the hashes, the week template and the intervals are not included.
std::size_t CVTimeLines::memoryBytes() const
{
    std::size_t bytes = m_days.capacity() * sizeof(CVTimeLineDay);
    for (const CVTimeLineDay& day : m_days)
        bytes += day.intervals.capacity() * sizeof(CVTimeLine);
    QSet<const EffortLine*> counted;
    for (const auto& line : m_lines) {
        // Keys may share a line, and its memory must be added only once.
        if (!counted.contains(line.get())) {
            counted.insert(line.get());
            bytes += line->memoryBytes();
        }
    }
    return bytes;
}

bool CVTimeLines::usedAllRecources(const std::vector<WorkTimeStaff*>& staffs) const
{
    const std::vector<const CVCalendar*> calendars = allCalendars();
    const auto inUse = [&calendars](std::optional<qint64> id) {
        return id && std::any_of(calendars.begin(), calendars.end(),
                                 [&id](const CVCalendar* c) { return c->uniqueID() == *id; });
    };
    // Nobody assigned means that the project calendar does the work, so that one is asked about.
    // In a list of people, a single person without a calendar is enough to make the answer false.
    if (staffs.empty())
        return inUse(projectCalendarID());
    return std::all_of(staffs.begin(), staffs.end(), [&inUse](const WorkTimeStaff* s) { return inUse(s->calendarID()); });
}

std::vector<WorkTimeStaff*> CVTimeLines::allStaffWithCalendars(
    const std::optional<std::vector<const CVCalendar*>>& calendars) const
{
    std::vector<WorkTimeStaff*> found;
    WorkTimeProject* owner = project();
    if (!calendars || calendars->empty() || !owner)
        return found;
    const std::vector<WorkTimeStaff*> people = owner->projectStaff();
    // The result follows the order of the calendars, then that of the staff. A calendar listed
    // twice brings its people twice.
    for (const CVCalendar* calendar : *calendars) {
        for (WorkTimeStaff* person : people) {
            if (person->useCalendarID() == calendar->uniqueID())
                found.push_back(person);
        }
    }
    return found;
}

std::set<qint64> CVTimeLines::allUsedStaffCalendars() const
{
    std::set<qint64> ids;
    WorkTimeProject* owner = project();
    if (!owner)
        return ids;
    for (const WorkTimeItem* item : owner->projectTasks()) {
        for (const auto& [id, amount] : item->resources()) {
            Q_UNUSED(amount);
            if (const WorkTimeStaff* person = owner->staffFromID(id))
                ids.insert(person->calendarID().value_or(-1));
        }
    }
    return ids;
}

std::vector<const CVCalendar*> CVTimeLines::allUsedCalendars() const
{
    std::vector<const CVCalendar*> used;
    WorkTimeProject* owner = project();
    const std::vector<CVCalendar*> calendars = owner ? owner->calendars() : std::vector<CVCalendar*>();
    // A project without calendars of its own falls back on the one in the settings; the result is
    // empty when that is absent too.
    if (calendars.empty()) {
        WorkTimeSettings* settings = m_document ? m_document->projectSettings() : nullptr;
        if (settings && settings->calendar())
            used.push_back(settings->calendar());
        return used;
    }
    const std::set<qint64> staffCalendars = allUsedStaffCalendars();
    const std::optional<qint64> projectCalendar = owner->calendarUID();
    for (const CVCalendar* calendar : calendars) {
        const bool isProjectCalendar = projectCalendar && calendar->uniqueID() == *projectCalendar;
        // A base calendar is not taken on account of the people who use it; it gets into the list
        // only as the project calendar.
        const bool isStaffCalendar = !calendar->isBaseCalendar() && staffCalendars.count(calendar->uniqueID());
        // A week pattern left empty is filled now: the week may have
        // gained working days since it was made.
        if ((isProjectCalendar || isStaffCalendar) && calendar->weekIntervals().intervals()
            && calendar->weekIntervals().intervals()->empty())
            calendar->refreshWeekIntervals();
        if (isProjectCalendar)
            used.push_back(calendar);
        if (isStaffCalendar)
            used.push_back(calendar);
    }
    // Ordering by id makes the result independent of the order in which the project keeps its
    // calendars.
    std::stable_sort(used.begin(), used.end(),
                     [](const CVCalendar* a, const CVCalendar* b) { return a->uniqueID() < b->uniqueID(); });
    return used;
}
