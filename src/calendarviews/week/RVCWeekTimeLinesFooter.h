#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The bar below the week grid. Its one button puts a resource calendar's
// week back to its base calendar's; the sheet shows it only while a resource
// calendar is selected.
class RVCWeekTimeLinesFooter : public QWidget {
    Q_OBJECT
public:
    explicit RVCWeekTimeLinesFooter(QWidget* parent = nullptr);

    QPushButton* resetToBaseCalendar() const { return m_resetToBaseCalendar; }
    void setResetToBaseCalendarBlock(std::function<void()> block);

private:
    QPushButton* m_resetToBaseCalendar = nullptr;
    std::function<void()> m_resetToBaseCalendarBlock;
};
