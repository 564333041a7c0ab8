/*
 * Keeps a selected date with its month and turns them into a grid of day cells that a painter can
 * query. The arrows, Today and the title keys end in setCurrentDate, which splits the date into
 * day, month and year and has reloadMonthDays lay out the cells again. A click moves only the
 * selection, because the month stays the same. The look of a cell is worked out when asked for,
 * from the selection, the outlined range and the calendar, so a new range or calendar needs no new
 * layout.
 */
#include "MonthCalendarModel.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "TimeSnapping.h"

#include <algorithm>

MonthCalendarModel::MonthCalendarModel(double now, int firstWeekday)
    : m_firstWeekday(firstWeekday)
{
    setCurrentDate(now);
}

void MonthCalendarModel::setCurrentExeption(const CVException* exception)
{
    // Both ends are needed: with either one unset the range is cleared, and look outlines the
    // selected day instead.
    if (exception && exception->fromDate() && exception->toDate())
        m_range = std::make_pair(DateHelper::localDate(*exception->fromDate()),
                                 DateHelper::localDate(*exception->toDate()));
    else
        m_range.reset();
}

void MonthCalendarModel::setCurrentDate(double date)
{
    m_currentDate = date;
    const QDate day = DateHelper::localDate(date);
    // A value that gives no valid day falls back to 1 January 2022, so day, month and year stay
    // usable for the layout.
    m_currentDay = day.isValid() ? day.day() : 1;
    m_currentMonth = day.isValid() ? day.month() : 1;
    m_currentYear = day.isValid() ? day.year() : 2022;
    reloadMonthDays();
}

void MonthCalendarModel::setSize(const QSizeF& size)
{
    m_size = size;
    reloadMonthDays();
}

double MonthCalendarModel::dateOf(int year, int month, int day) const
{
    return DateHelper::dateFrom(year, month, day);
}

QString MonthCalendarModel::monthTitle() const
{
    QString name = DateHelper::locale().standaloneMonthName(m_currentMonth, QLocale::LongFormat);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(m_currentYear);
}

std::vector<int> MonthCalendarModel::columnWeekdays() const
{
    const int first = m_firstWeekday > 0 ? m_firstWeekday : DateHelper::firstWeekday();
    std::vector<int> days;
    // The wrap is done on a zero base and shifted back: with first = 2 the columns become 2, 3, 4,
    // 5, 6, 7, 1.
    for (int column = 0; column < DaysInWeek; ++column)
        days.push_back((first - 1 + column) % DaysInWeek + 1);
    return days;
}

int MonthCalendarModel::firstColumn() const
{
    const int first = m_firstWeekday > 0 ? m_firstWeekday : DateHelper::firstWeekday();
    // A month that begins on weekday 1 in a week that begins on 2 gives -1, which wraps to column
    // 6.
    int column = TimeSnapping::firstWeekdayOfMonth(m_currentDate) - first;
    if (column < 0)
        column += DaysInWeek;
    return column;
}

void MonthCalendarModel::reloadMonthDays()
{
    m_dayItems.clear();
    const int days = DateHelper::calendar().daysInMonth(m_currentMonth, m_currentYear);
    // Single precision, as the layout's fields are.
    const float top = float(HeaderViewHeight + WeekDayLabelCellHeight + 6.0);
    const float width = float(m_size.width()) / DaysInWeek;
    // Six lines are reserved even for shorter months, so cells keep their height from month to
    // month. Six suffice: 31 days from column 6 take 1 + 4 * 7 = 29 cells in five lines and leave
    // 2 for the sixth.
    const float height = (float(m_size.height()) - top) / MaxLinesCount;
    int column = firstColumn();
    int line = 0;
    for (int day = 1; day <= days; ++day) {
        m_dayItems.push_back({day, QString::number(day), QRectF(column * width, top + line * height, width, height)});
        if (++column == DaysInWeek) {
            column = 0;
            ++line;
        }
    }
}

MonthCalendarModel::DayLook MonthCalendarModel::look(const RVCalendarItem& item, const QDate& today) const
{
    DayLook look;
    const QDate day(m_currentYear, m_currentMonth, item.value);
    bool marked = item.value == m_currentDay;
    // A range takes over the outline: a selected day outside it counts as marked, which hides its
    // dots, but gets no outline.
    if (m_range) {
        const auto& [from, to] = *m_range;
        if (from <= day && day <= to) {
            marked = true;
            // For a range of the 10th to the 12th the days get First, Inside and Last; a range of
            // the 10th alone gets Single.
            look.outline = from == day ? (to == day ? Outline::Single : Outline::First)
                                       : (to == day ? Outline::Last : Outline::Inside);
        }
    } else if (item.value == m_currentDay) {
        look.outline = Outline::Single;
    }
    look.todayDot = day == today && !marked;
    if (!m_calendar)
        return look;
    const double date = DateHelper::dateFrom(day);
    look.working = !m_calendar->allIntervalsDeepening(date, true).empty() && !m_calendar->isRestDayDeepening(date, true);
    const bool exception = m_calendar->isExceptionDayDeepening(date, true)
        || !m_calendar->exceptionInDayIntervalsDeepening(date, true).empty();
    // At most one dot shows: marking hides both, and the dot for today wins over the one for an
    // exception.
    look.exceptionDot = exception && !marked && !look.todayDot;
    return look;
}

std::optional<double> MonthCalendarModel::selectDayAt(const QPointF& point)
{
    const auto found = std::find_if(m_dayItems.begin(), m_dayItems.end(),
                                    [&point](const RVCalendarItem& item) { return item.contains(point); });
    if (found == m_dayItems.end())
        return std::nullopt;
    m_currentDay = found->value;
    m_currentDate = dateOf(m_currentYear, m_currentMonth, m_currentDay);
    return m_currentDate;
}

void MonthCalendarModel::stepMonth(int months)
{
    setCurrentDate(DateHelper::addMonths(m_currentDate, months));
}

void MonthCalendarModel::showToday(double now)
{
    setCurrentDate(now);
}

std::optional<double> MonthCalendarModel::showClamped(int year, int month, int day)
{
    // A refused year leaves the selection and the shown month untouched.
    if (year < FirstYear || year > LastYear)
        return std::nullopt;
    const int last = DateHelper::calendar().daysInMonth(month, year);
    // The shortened day becomes the selected one: from 31 January 2023 to February selects the
    // 28th, and stepping back then gives 28 January.
    setCurrentDate(dateOf(year, month, std::min(day, last)));
    return m_currentDate;
}

std::optional<double> MonthCalendarModel::stepTitleYear(int years)
{
    return showClamped(m_currentYear + years, m_currentMonth, m_currentDay);
}

std::optional<double> MonthCalendarModel::stepTitleMonth(int months)
{
    // The month wraps while the year stays. The second % is needed because C++ keeps the sign:
    // from January, -1 gives -1 % 12 = -1, then 11, then month 12.
    const int month = ((m_currentMonth - 1 + months) % 12 + 12) % 12 + 1;
    return showClamped(m_currentYear, month, m_currentDay);
}
