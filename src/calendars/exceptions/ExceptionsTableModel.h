#pragma once

#include <QAbstractTableModel>
#include <QDate>

#include <functional>
#include <optional>
#include <vector>

class CVCalendar;
class CVException;

// The rows of the exceptions table: a calendar copy's own exceptions, then
// those of its base calendar's copy that contain none of its own. A row names
// its exception by owner id and position and is looked up again on every use,
// so an edit of one copy never leaves a row pointing at a moved exception.
// Every edit goes into the copy that owns the exception.
class ExceptionsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TitleColumn, StartDateColumn, EndDateColumn, NonWorkingColumn, ColumnCount };
    // True for an exception that another copy (the base calendar) owns.
    static constexpr int InheritedRole = Qt::UserRole + 1;
    static constexpr int MaxTitleLength = 255;

    struct Row {
        qint64 ownerID = 0;
        int index = -1;
    };
    // What the date picker of a date cell offers; no bound for none.
    struct DateBounds {
        std::optional<QDate> lowest;
        std::optional<QDate> highest;
        QDate shown;
    };
    enum class AddResult { Added, NoDate, AlreadyExists };

    explicit ExceptionsTableModel(QObject* parent = nullptr);

    CVCalendar* calendar() const { return m_calendar; }
    // Shows the copy's exceptions (nullptr: none).
    void setCalendar(CVCalendar* calendar);
    // Rebuilds the rows from the calendar copy.
    void reloadExceptions();
    // Told after every edit written into a copy.
    void setChangedBlock(std::function<void()> block) { m_changedBlock = std::move(block); }

    const std::vector<Row>& rows() const { return m_rows; }
    CVCalendar* ownerOf(int row) const;
    const CVException* exceptionAt(int row) const;
    bool isInherited(int row) const;
    // The first row that shows the exception, or -1.
    int rowOf(const CVException* exception) const;

    // The neighbours are those of the owner's own list, never rows of
    // another copy. Start: from the day after the previous one's last day to
    // the day before the next one's first day. End: from the exception's own
    // first day to the same highest day.
    std::optional<DateBounds> startDateBounds(int row) const;
    std::optional<DateBounds> endDateBounds(int row) const;

    // Each answers whether the copy changed; a refused or same-day pick, or
    // an unchanged title, changes nothing.
    bool renameException(int row, const QString& text);
    bool changeStartDate(int row, const QDate& picked);
    bool changeEndDate(int row, const QDate& picked);
    bool changeNonWorking(int row, bool nonWorking);
    // A one-day exception of the shown calendar on the date, with the week
    // day's working times through the base chain (non-working without any).
    AddResult addException(std::optional<double> date, int* addedRow = nullptr);
    bool removeException(int row);

    // Control characters dropped, at most MaxTitleLength characters.
    static QString cleanTitle(const QString& text);
    // The dates of the table: the locale's short date with the full year.
    static QString dateText(const QDate& date);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CVException* editableAt(int row) const;
    void rebuildRows();
    void changed(int row, int firstColumn, int lastColumn);
    void changedRows();

    CVCalendar* m_calendar = nullptr;
    std::vector<Row> m_rows;
    std::function<void()> m_changedBlock = [] {};
};
