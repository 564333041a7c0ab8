#pragma once

#include "MonthCalendarModel.h"

#include <QWidget>

#include <functional>

class CVCalendar;
class CVException;
class RVCCalendarNavigation;

// The month calendar of the exceptions page: one painted widget over
// `MonthCalendarModel`, with the navigation bar across its top. A picked
// day, and a year or month stepped from the title's keys, are reported
// through `changeCalendarDateBlock`; the arrows and Today only move the
// shown month.
class RVCDayTimeLinesCalendar : public QWidget {
    Q_OBJECT
public:
    explicit RVCDayTimeLinesCalendar(QWidget* parent = nullptr);

    MonthCalendarModel& model() { return m_model; }
    const MonthCalendarModel& model() const { return m_model; }
    RVCCalendarNavigation* navigationView() const { return m_navigationView; }

    void setCalendar(const CVCalendar* calendar);
    const CVCalendar* calendar() const { return m_model.calendar(); }
    // The exception whose range is outlined, or none.
    void setCurrentExeption(const CVException* exception);
    // Selects the date and shows its month.
    void setCurrentDate(double date);
    double currentDate() const { return m_model.currentDate(); }
    void updateMonthTitle();
    void reloadMonthDays();
    // The title, the cells and a repaint, as the owner refreshes it.
    void refresh();

    void setChangeCalendarDateBlock(std::function<void(double)> block) { m_changeCalendarDateBlock = std::move(block); }
    // Filled and called by the owner; the calendar never calls it.
    void setDidChangeExceptionBlock(std::function<void(const CVException*)> block)
    {
        m_didChangeExceptionBlock = std::move(block);
    }
    const std::function<void(const CVException*)>& didChangeExceptionBlock() const { return m_didChangeExceptionBlock; }

    void upButtonPressed();
    void downButtonPressed();
    void todayButtonPressed();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The title's keys: Up and Down step the selected year or month, Left
    // and Right move the selection between them, Escape and Return drop it.
    bool titleKey(int key);
    void report(const std::optional<double>& date);

    MonthCalendarModel m_model;
    RVCCalendarNavigation* m_navigationView = nullptr;
    std::function<void(double)> m_changeCalendarDateBlock = [](double) {};
    std::function<void(const CVException*)> m_didChangeExceptionBlock = [](const CVException*) {};
    int m_appearance = -1;
};
