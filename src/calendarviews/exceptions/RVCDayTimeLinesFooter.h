#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The footer of the exceptions page: the "Reset to base calendar" button,
// shown only while a resource calendar is selected (the sheet decides).
class RVCDayTimeLinesFooter : public QWidget {
    Q_OBJECT
public:
    explicit RVCDayTimeLinesFooter(QWidget* parent = nullptr);

    QPushButton* resetToBaseCalendar() const { return m_resetToBaseCalendar; }
    void setResetToBaseCalendarBlock(std::function<void()> block);
    void actionResetToBaseCalendarBlock();

private:
    QPushButton* m_resetToBaseCalendar = nullptr;
    std::function<void()> m_resetToBaseCalendarBlock = [] {};
};
