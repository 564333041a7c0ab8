#pragma once

#include <QDateTime>
#include <QDateTimeEdit>
#include <QSize>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QTimeEdit;

// The popup of a date field: a month calendar, and a clock beside it when the
// field shows the time of day. Every date the user picks goes at once to the
// delegate (the field) and to the completion handler; closing the popup calls
// the handler once more. Arrow keys move in the calendar, Return takes the
// day and closes, Escape closes.
class PDDatePickerPopoverController : public QWidget {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(const QDateTime& date)>;
    using Delegate = std::function<void(const QDateTime& proposedDate)>;

    explicit PDDatePickerPopoverController(QWidget* parent = nullptr);

    // The calendar's value and which parts it shows, copied from the field.
    void setDateTime(const QDateTime& dateTime);
    QDateTime dateTime() const;
    void setDatePickerElements(QDateTimeEdit::Sections sections);
    QDateTimeEdit::Sections datePickerElements() const { return m_elements; }
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    bool hasDelegate() const { return bool(m_delegate); }

    void showDatePickerRelativeToRect(const QRect& rect, QWidget* view, CompletionHandler completionHandler);

    QCalendarWidget* calendar() const { return m_calendar; }
    QTimeEdit* clock() const { return m_clock; }
    // The size the calendar (and clock) asked for at the last showing.
    QSize calendarSize() const { return m_calendarSize; }

    static bool showsDate(QDateTimeEdit::Sections sections);
    static bool showsTime(QDateTimeEdit::Sections sections);
    static QSize calendarSizeFor(QDateTimeEdit::Sections sections);

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Weekend days, headers and the month arrows in the theme's colours, anew
    // at every showing so a change of colour scheme reaches the popup.
    void applyAppearance();

private:
    void dateChanged();

    QCalendarWidget* m_calendar = nullptr;
    QTimeEdit* m_clock = nullptr;
    QDateTimeEdit::Sections m_elements = QDateTimeEdit::NoSection;
    QDateTime m_dateTime;
    QSize m_calendarSize;
    Delegate m_delegate;
    CompletionHandler m_completionHandler;
    bool m_copying = false;
};
