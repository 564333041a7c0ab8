/*
 * Presents a calendar's exceptions, its own and those of its base calendar, as a table with title,
 * start, end and a non-working check box. A row stores the owning calendar's id and a position in
 * that calendar's list, not a pointer; ownerOf and exceptionAt resolve it at each use. Edits
 * arrive through setData or the public change methods, which check them, write to the owner's list
 * and then call m_changedBlock. Whatever can move positions also rebuilds the rows, because a
 * stored position is good only until its list changes.
 */
#include "ExceptionsTableModel.h"

#include "CVCalendar.h"
#include "DateHelper.h"
#include "WorkTimeDocument.h"
#include "WorkTimeProject.h"

#include <QCoreApplication>

namespace {

// The texts are looked up under this context name, not under the class's own, so translations must
// be filed there.
QString localized(const char* text)
{
    return QCoreApplication::translate("RVProjectCalendarExceptions", text);
}

std::optional<QDate> dayOf(const std::optional<double>& date)
{
    if (!date)
        return std::nullopt;
    // A date that gives no valid local day counts as absent, so callers have one case to handle.
    const QDate day = DateHelper::localDate(*date);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace

ExceptionsTableModel::ExceptionsTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ExceptionsTableModel::setCalendar(CVCalendar* calendar)
{
    m_calendar = calendar;
    reloadExceptions();
}

void ExceptionsTableModel::reloadExceptions()
{
    // A full reset tells views to drop their indexes, as rows may have come, gone or moved.
    beginResetModel();
    rebuildRows();
    endResetModel();
}

void ExceptionsTableModel::rebuildRows()
{
    m_rows.clear();
    if (!m_calendar)
        return;
    const std::vector<const CVException*> shown = m_calendar->allExceptionDeepeningWithUsedCopyCalendar(true);
    const CVCalendar* base = m_calendar->baseCalendar(true);
    m_rows.reserve(shown.size());
    // Finds an exception by its address: a pointer two elements past the start of the owner's list
    // gives 2, and one outside the list gives -1. It works because the pointers lead into the
    // calendars' own lists, which must not change while the rows are built.
    const auto positionIn = [](const CVCalendar* owner, const CVException* exception) {
        const auto& list = owner->exceptions();
        return list.empty() || exception < list.data() || exception >= list.data() + list.size()
            ? -1
            : int(exception - list.data());
    };
    for (const CVException* exception : shown) {
        // The calendar's own list is tried first, then the base calendar's. An exception found in
        // neither gets no row.
        int index = positionIn(m_calendar, exception);
        if (index >= 0) {
            m_rows.push_back({m_calendar->uniqueID(), index});
        } else if (base && (index = positionIn(base, exception)) >= 0) {
            m_rows.push_back({base->uniqueID(), index});
        }
    }
}

CVCalendar* ExceptionsTableModel::ownerOf(int row) const
{
    if (!m_calendar || row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const qint64 id = m_rows[size_t(row)].ownerID;
    if (id == m_calendar->uniqueID())
        return m_calendar;
    // An inherited row is resolved through the project by id, so without a document or project it
    // has no owner and shows no data.
    WorkTimeDocument* document = m_calendar->document();
    WorkTimeProject* project = document ? document->project() : nullptr;
    return project ? project->calendaFromID(id, true) : nullptr;
}

const CVException* ExceptionsTableModel::exceptionAt(int row) const
{
    const CVCalendar* owner = ownerOf(row);
    if (!owner)
        return nullptr;
    // Checked again here because the list may have become shorter since the rows were built.
    const int index = m_rows[size_t(row)].index;
    return index >= 0 && index < int(owner->exceptions().size()) ? &owner->exceptions()[size_t(index)] : nullptr;
}

// For an inherited row this leads into the base calendar, so an edit changes the base calendar's
// exception, not a copy. The checks use the read-only list, and the editable one is asked for only
// once the row is known to resolve.
CVException* ExceptionsTableModel::editableAt(int row) const
{
    CVCalendar* owner = ownerOf(row);
    const int index = row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].index : -1;
    if (!owner || index < 0 || index >= int(owner->exceptions().size()))
        return nullptr;
    return &owner->exceptionsForEditing()[size_t(index)];
}

bool ExceptionsTableModel::isInherited(int row) const
{
    return m_calendar && row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].ownerID != m_calendar->uniqueID();
}

int ExceptionsTableModel::rowOf(const CVException* exception) const
{
    if (!exception)
        return -1;
    // Compares addresses, not contents, so the pointer has to come from the lists as they stand
    // now.
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (exceptionAt(row) == exception)
            return row;
    }
    return -1;
}

// The neighbours are those in the owner's list, not in the table, and no neighbour means no limit
// on that side. If the previous exception ends on 10 March and the next starts on 20 March, the
// start may be 11 to 19 March. The exception's own end is not a limit here.
std::optional<ExceptionsTableModel::DateBounds> ExceptionsTableModel::startDateBounds(int row) const
{
    const CVCalendar* owner = ownerOf(row);
    const CVException* exception = exceptionAt(row);
    if (!owner || !exception)
        return std::nullopt;
    const auto& list = owner->exceptions();
    const size_t index = size_t(m_rows[size_t(row)].index);
    DateBounds bounds;
    if (index > 0) {
        if (const auto previousEnd = dayOf(list[index - 1].toDate()))
            bounds.lowest = previousEnd->addDays(1);
    }
    if (index + 1 < list.size()) {
        if (const auto nextStart = dayOf(list[index + 1].fromDate()))
            bounds.highest = nextStart->addDays(-1);
    }
    // An absent start is shown as an invalid date, which no valid pick can equal.
    bounds.shown = dayOf(exception->fromDate()).value_or(QDate());
    return bounds;
}

std::optional<ExceptionsTableModel::DateBounds> ExceptionsTableModel::endDateBounds(int row) const
{
    std::optional<DateBounds> bounds = startDateBounds(row);
    if (!bounds)
        return std::nullopt;
    const CVException* exception = exceptionAt(row);
    // The upper limit from the next exception is kept; the lower one becomes this exception's own
    // start, so a single day is the shortest span.
    bounds->lowest = dayOf(exception->fromDate());
    bounds->shown = dayOf(exception->toDate()).value_or(QDate());
    return bounds;
}

QString ExceptionsTableModel::cleanTitle(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar character : text) {
        // Line breaks and tabs are in this category, so text pasted from two lines runs together.
        if (character.category() != QChar::Other_Control)
            clean.append(character);
    }
    // Never split a surrogate pair at the cut.
    if (clean.size() > MaxTitleLength)
        clean.truncate(clean.at(MaxTitleLength - 1).isHighSurrogate() ? MaxTitleLength - 1 : MaxTitleLength);
    return clean;
}

QString ExceptionsTableModel::dateText(const QDate& date)
{
    // Widens a two-digit year: dd.MM.yy becomes dd.MM.yyyy. The check is needed because yyyy holds
    // yy twice and would grow to eight letters.
    QString format = DateHelper::locale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return DateHelper::locale().toString(date, format);
}

bool ExceptionsTableModel::renameException(int row, const QString& text)
{
    const CVException* exception = exceptionAt(row);
    if (!exception)
        return false;
    // Cleaned before the comparison, so an edit that adds nothing but control characters counts as
    // no change.
    const QString title = cleanTitle(text);
    // An absent title edited to nothing stays absent.
    if (exception->title().value_or(QString()) == title)
        return false;
    // Not null here: exceptionAt has just passed the same checks.
    editableAt(row)->setTitle(title);
    changed(row, TitleColumn, TitleColumn);
    return true;
}

bool ExceptionsTableModel::changeStartDate(int row, const QDate& picked)
{
    const std::optional<DateBounds> bounds = startDateBounds(row);
    if (!bounds || !picked.isValid() || picked == bounds->shown || (bounds->lowest && picked < *bounds->lowest)
        || (bounds->highest && picked > *bounds->highest))
        return false;
    // The owner and the position are taken before the sort, after which this row may stand for
    // another exception.
    CVCalendar* owner = ownerOf(row);
    const size_t index = size_t(m_rows[size_t(row)].index);
    std::vector<CVException>& list = owner->exceptionsForEditing();
    const CVException* next = index + 1 < list.size() ? &list[index + 1] : nullptr;
    // The next exception is passed along, null for the last one. A refusal leaves the rows as they
    // are and reports no change.
    if (!list[index].newFromDate(DateHelper::dateFrom(picked), next))
        return false;
    // Sorting comes before the rows are rebuilt, since they record positions. The bounds rely on
    // it too, as they take the entries beside this one for its neighbours in time.
    owner->sortExceptions();
    changedRows();
    return true;
}

bool ExceptionsTableModel::changeEndDate(int row, const QDate& picked)
{
    const std::optional<DateBounds> bounds = endDateBounds(row);
    if (!bounds || !picked.isValid() || picked == bounds->shown || (bounds->lowest && picked < *bounds->lowest)
        || (bounds->highest && picked > *bounds->highest))
        return false;
    editableAt(row)->setToDate(DateHelper::dateFrom(picked));
    // The row still names the right owner, because m_rows is not rebuilt until changedRows.
    ownerOf(row)->sortExceptions();
    changedRows();
    return true;
}

bool ExceptionsTableModel::changeNonWorking(int row, bool nonWorking)
{
    const CVException* exception = exceptionAt(row);
    // The two flags are opposites, so unequal values mean nothing changes: a working day (true)
    // asked to be working (nonWorking false) returns here.
    if (!exception || exception->isDayWorking() != nonWorking)
        return false;
    editableAt(row)->setIsDayWorking(!nonWorking);
    changed(row, NonWorkingColumn, NonWorkingColumn);
    return true;
}

ExceptionsTableModel::AddResult ExceptionsTableModel::addException(std::optional<double> date, int* addedRow)
{
    if (addedRow)
        *addedRow = -1;
    // A missing calendar is reported as NoDate too.
    if (!date || !m_calendar)
        return AddResult::NoDate;
    if (m_calendar->exceptionInDay(*date))
        return AddResult::AlreadyExists;
    // The new exception starts with the hours of that weekday and counts as working if there are
    // any. They are read before the exception is added.
    const CVCalendar::Intervals intervals = m_calendar->weekDayIntervalsDeepening(DateHelper::weekday(*date), true);
    CVException& added = m_calendar->addException(*date, *date);
    added.workingTimes().insert(added.workingTimes().end(), intervals.begin(), intervals.end());
    added.setIsDayWorking(!intervals.empty());
    // Read before the reload and used afterwards to find the row; the reference itself is not
    // needed again.
    const double from = added.fromDateInerval();
    reloadExceptions();
    if (addedRow) {
        // The newest of the own exceptions starting that day.
        for (int row = 0; row < int(m_rows.size()) && !isInherited(row); ++row) {
            // The last match is kept, and the loop ends at the first inherited row.
            if (exceptionAt(row)->fromDateInerval() == from)
                *addedRow = row;
        }
    }
    // The rows are already rebuilt, so changedRows would reset the model twice. addedRow is set
    // before the block runs.
    m_changedBlock();
    return AddResult::Added;
}

bool ExceptionsTableModel::removeException(int row)
{
    CVCalendar* owner = ownerOf(row);
    if (!owner || !exceptionAt(row))
        return false;
    std::vector<CVException>& list = owner->exceptionsForEditing();
    // The position is in range because exceptionAt found the exception. On an inherited row this
    // removes it from the base calendar itself.
    list.erase(list.begin() + m_rows[size_t(row)].index);
    // An inherited exception the removed one hid comes back.
    changedRows();
    return true;
}

void ExceptionsTableModel::changed(int row, int firstColumn, int lastColumn)
{
    // Enough for edits that leave the rows in place; views keep their selection, which a reset
    // would drop.
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
    m_changedBlock();
}

void ExceptionsTableModel::changedRows()
{
    reloadExceptions();
    m_changedBlock();
}

int ExceptionsTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExceptionsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExceptionsTableModel::data(const QModelIndex& index, int role) const
{
    const CVException* exception = index.isValid() ? exceptionAt(index.row()) : nullptr;
    if (!exception)
        return {};
    // Answered for every column, so a view can style the whole row.
    if (role == InheritedRole)
        return isInherited(index.row());
    switch (index.column()) {
    case TitleColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return exception->title().value_or(QString());
        if (role == Qt::ToolTipRole && isInherited(index.row()))
            return localized("From the base calendar");
        break;
    case StartDateColumn:
    case EndDateColumn: {
        const std::optional<QDate> day
            = dayOf(index.column() == StartDateColumn ? exception->fromDate() : exception->toDate());
        // An absent date leaves the cell empty in every role.
        if (!day)
            break;
        if (role == Qt::DisplayRole)
            return dateText(*day);
        // An editor gets the date itself, while the display role gives formatted text.
        if (role == Qt::EditRole)
            return *day;
        break;
    }
    case NonWorkingColumn:
        // The column says non-working and the exception stores working, so the check is reversed.
        if (role == Qt::CheckStateRole)
            return exception->isDayWorking() ? Qt::Unchecked : Qt::Checked;
        break;
    default:
        break;
    }
    return {};
}

// False also means that the value was out of bounds or already set, not just that the cell cannot
// be edited.
bool ExceptionsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    switch (index.column()) {
    case TitleColumn:
        return role == Qt::EditRole && renameException(index.row(), value.toString());
    case StartDateColumn:
        return role == Qt::EditRole && changeStartDate(index.row(), value.toDate());
    case EndDateColumn:
        return role == Qt::EditRole && changeEndDate(index.row(), value.toDate());
    case NonWorkingColumn:
        // Anything but Checked, a partial check included, counts as working.
        return role == Qt::CheckStateRole
            && changeNonWorking(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    default:
        return false;
    }
}

Qt::ItemFlags ExceptionsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Date cells lack the editable flag, so a view opens no editor on them by itself; setData
    // still accepts dates.
    if (index.column() == TitleColumn)
        flags |= Qt::ItemIsEditable;
    else if (index.column() == NonWorkingColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ExceptionsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TitleColumn:
        return localized("Title");
    case StartDateColumn:
        return localized("Start Date");
    case EndDateColumn:
        return localized("End Date");
    case NonWorkingColumn:
        return localized("Non-working");
    default:
        return {};
    }
}
