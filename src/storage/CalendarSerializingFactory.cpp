/*
 * Turns a calendar's archive data into a keyed archive object and back. Encoding starts from the
 * data taken from a live calendar, and decoding ends in the same plain data without building a
 * calendar. The working plan and the day exceptions are each stored as two parallel lists, keys
 * and interval tables, matched by position alone; the helpers at the top convert the tables and,
 * on reading, keep both lists the same length. Exceptions and week days pass through their own
 * factories, one object each.
 */
#include "CalendarSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "ExceptionSerializingFactory.h"
#include "TimeIntervaleSerializingFactory.h"
#include "WeekDaySerializingFactory.h"

namespace {

// One list is written for each table, empty ones included, so that a table keeps the position of
// its key when the archive is read back.
std::vector<KeyedValue> intervalTables(const std::vector<std::vector<TimeIntervaleArchiveData>>& tables)
{
    std::vector<KeyedValue> lists;
    lists.reserve(tables.size());
    for (const auto& intervals : tables)
        lists.push_back(KeyedValue::array(TimeIntervaleSerializingFactory::encodeList(intervals, true)));
    return lists;
}

// None means that the key gave no list, which is not the same as a list without items; the decoder
// below treats both as no tables.
std::optional<std::vector<std::vector<TimeIntervaleArchiveData>>> intervalTables(const ArchiveDecoder& coder,
                                                                                 const QString& key)
{
    const KeyedCompound* lists = coder.list(key);
    if (!lists)
        return std::nullopt;
    // Items of list, number, list give three tables with the second one empty; leaving the number
    // out would hand the third day's hours to the second key.
    std::vector<std::vector<TimeIntervaleArchiveData>> tables;
    for (const KeyedValue& item : lists->items) {
        // A member that is no list is a day without intervals, so that the
        // days keep their places beside their keys.
        const KeyedCompound* list = item.toArray();
        tables.push_back(list ? TimeIntervaleSerializingFactory::decodeList(*list, ArchiveClass::TimeIntervale,
                                                                            coder.issues())
                              : std::vector<TimeIntervaleArchiveData>());
    }
    return tables;
}

// A key list and its value list pair up to the shorter one.
template <typename Keys, typename Values>
void pairUp(Keys& keys, Values& values)
{
    // Taking the smaller size means `resize` only cuts and never invents entries: 7 keys beside 5
    // tables leave 5 pairs, and the last two keys are dropped because no hours belong to them.
    const std::size_t pairs = std::min(keys.size(), values.size());
    keys.resize(pairs);
    values.resize(pairs);
}

} // namespace

std::optional<CalendarSerializingFactory> CalendarSerializingFactory::initWithCalendar(const CVCalendar* calendar,
                                                                                      WorkTimeDocument* document)
{
    if (!calendar)
        return std::nullopt;
    return CalendarSerializingFactory(calendar->archiveData(), document);
}

KeyedValue CalendarSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Calendar, 11);
    coder.integers(ArchiveKey::workingPlanCalendarKeys, m_data.workingPlanCalendarKeys);
    coder.list(ArchiveKey::workingPlanCalendarValues, intervalTables(m_data.workingPlanCalendarValues));
    coder.componentsList(ArchiveKey::workDayExceptionsKeys, m_data.workDayExceptionsKeys);
    coder.list(ArchiveKey::workDayExceptionsValuas, intervalTables(m_data.workDayExceptionsValuas));
    coder.componentsList(ArchiveKey::restDays, m_data.restDays);
    // The flag has three states: true, false and unset. Unset is written as nothing instead of
    // false, which keeps the two apart in the archive.
    if (m_data.isBaseCalendar)
        coder.flag(ArchiveKey::isBaseCalendar, *m_data.isBaseCalendar);
    else
        coder.nothing(ArchiveKey::isBaseCalendar);
    coder.text(ArchiveKey::title, m_data.title);
    coder.integer(ArchiveKey::baseCalendarID, m_data.baseCalendarID);
    coder.integer(ArchiveKey::uniqueID, m_data.uniqueID);
    std::vector<KeyedValue> exceptions;
    for (const ExceptionArchiveData& exception : m_data.workExceptions)
        exceptions.push_back(ExceptionSerializingFactory(exception).encodeWithCoder());
    coder.list(ArchiveKey::workExceptions, std::move(exceptions), true);
    std::vector<KeyedValue> weekDays;
    for (const WeekDayArchiveData& weekDay : m_data.workWeekDays)
        weekDays.push_back(WeekDaySerializingFactory(weekDay).encodeWithCoder());
    coder.list(ArchiveKey::workWeekDays, std::move(weekDays), true);
    return coder.finish();
}

CalendarSerializingFactory CalendarSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    CalendarArchiveData data;
    data.workingPlanCalendarKeys = coder.integers(ArchiveKey::workingPlanCalendarKeys).value_or(std::vector<qint64>());
    data.workingPlanCalendarValues = intervalTables(coder, ArchiveKey::workingPlanCalendarValues)
                                         .value_or(std::vector<std::vector<TimeIntervaleArchiveData>>());
    // Either list may be missing from the archive. With 7 keys and no values list, `value_or`
    // gives 0 tables, so no keys remain and none is left without its intervals.
    pairUp(data.workingPlanCalendarKeys, data.workingPlanCalendarValues);
    data.workDayExceptionsKeys =
        coder.componentsList(ArchiveKey::workDayExceptionsKeys).value_or(std::vector<DateComponents>());
    data.workDayExceptionsValuas = intervalTables(coder, ArchiveKey::workDayExceptionsValuas)
                                       .value_or(std::vector<std::vector<TimeIntervaleArchiveData>>());
    pairUp(data.workDayExceptionsKeys, data.workDayExceptionsValuas);
    data.restDays = coder.componentsList(ArchiveKey::restDays).value_or(std::vector<DateComponents>());
    data.isBaseCalendar = coder.flag(ArchiveKey::isBaseCalendar);
    data.title = coder.text(ArchiveKey::title);
    data.baseCalendarID = coder.integer(ArchiveKey::baseCalendarID);
    data.uniqueID = coder.integer(ArchiveKey::uniqueID);
    // A missing list leaves the vector empty. The nested decoders are given this coder's issue
    // list, so what they report joins the calendar's own issues.
    if (const auto exceptions = coder.objects(ArchiveKey::workExceptions, ArchiveClass::Exception)) {
        for (const KeyedCompound* exception : *exceptions)
            data.workExceptions.push_back(
                ExceptionSerializingFactory::initWithCoder(ArchiveDecoder(*exception, coder.issues())).data());
    }
    if (const auto weekDays = coder.objects(ArchiveKey::workWeekDays, ArchiveClass::WeekDay)) {
        for (const KeyedCompound* weekDay : *weekDays)
            data.workWeekDays.push_back(
                WeekDaySerializingFactory::initWithCoder(ArchiveDecoder(*weekDay, coder.issues())).data());
    }
    return CalendarSerializingFactory(std::move(data));
}
