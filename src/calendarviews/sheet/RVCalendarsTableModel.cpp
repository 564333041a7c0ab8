/*
 * Presents the rows of the dialog's state as a flat table of one column and keeps no copy of them.
 * Each query reads the state anew, so whoever changes the state must call reload or refresh for
 * the view to notice. Edits go the other way, through setData into the state's rename.
 */
#include "RVCalendarsTableModel.h"

#include "CVCalendar.h"
#include "RVProjectCalendars.h"

#include <QSize>

RVCalendarsTableModel::RVCalendarsTableModel(RVProjectCalendars& state, QObject* parent)
    : QAbstractTableModel(parent)
    , m_state(state)
{
}

void RVCalendarsTableModel::reload()
{
    // The state has changed its rows already; the reset makes views drop their indexes and
    // selection, which the caller has to restore.
    beginResetModel();
    endResetModel();
}

void RVCalendarsTableModel::refresh()
{
    // An empty list has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

int RVCalendarsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_state.calendarsArray().size());
}

int RVCalendarsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RVCalendarsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const RVCalendarDictionaryItem& item = m_state.calendarsArray()[static_cast<std::size_t>(index.row())];
    // Null on a row without a calendar; the roles below then give false or an empty value.
    const CVCalendar* calendar = m_state.calendarAtRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_state.rowTitle(index.row());
    case Qt::EditRole:
        return calendar ? RVProjectCalendars::displayTitle(*calendar) : QVariant();
    case Qt::SizeHintRole:
        return QSize(0, m_state.heightOfRow(index.row()));
    case KindRole:
        return static_cast<int>(item.kind);
    case DefaultRole:
        return calendar && m_state.isDefaultCalendar(calendar->uniqueID());
    case BaseCalendarRole:
        return calendar && calendar->isBaseCalendar();
    case CalendarIDRole:
        return calendar ? QVariant(calendar->uniqueID()) : QVariant();
    default:
        return QVariant();
    }
}

bool RVCalendarsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const CVCalendar* calendar = m_state.calendarAtRow(index.row());
    // A rename the state turns down returns false and sends no signal, so the row keeps its title.
    if (role != Qt::EditRole || !calendar || !m_state.renameCalendar(calendar->uniqueID(), value.toString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RVCalendarsTableModel::flags(const QModelIndex& index) const
{
    const CVCalendar* calendar = m_state.calendarAtRow(index.row());
    // Rows without a calendar can be neither selected nor edited.
    if (!calendar)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing is open to base calendars alone; other calendars can just be selected.
    if (calendar->isBaseCalendar())
        flags |= Qt::ItemIsEditable;
    return flags;
}
