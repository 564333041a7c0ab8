#pragma once

#include <QAbstractTableModel>

class RVProjectCalendars;

// The calendar list's rows as the dialog's state gives them: headers, the
// separator and calendars. A base calendar's title is edited in place, and
// the edit renames that row's calendar.
class RVCalendarsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, DefaultRole, BaseCalendarRole, CalendarIDRole };

    explicit RVCalendarsTableModel(RVProjectCalendars& state, QObject* parent = nullptr);

    // After the state rebuilt its rows.
    void reload();
    // After a title or the default changed: the rows stay.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    RVProjectCalendars& m_state;
};
