/*
 * Declares a row of two buttons that knows nothing of the dialog around it: the owner hands in
 * what each button runs.
 */
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The dialog's footer: Cancel and OK, each running its block.
class RVCalendarsFooterView : public QWidget {
    Q_OBJECT
public:
    explicit RVCalendarsFooterView(QWidget* parent = nullptr);

    void setOKCalendarBlock(std::function<void()> block) { m_OKCalendarBlock = std::move(block); }
    void setCancelCalendarBlock(std::function<void()> block) { m_cancelCalendarBlock = std::move(block); }
    QPushButton* buttonOK() const { return m_buttonOK; }
    QPushButton* buttonCancel() const { return m_buttonCancel; }

private:
    // Starts as a block that does nothing, since calling an empty std::function throws; setters
    // need a callable block too.
    std::function<void()> m_OKCalendarBlock = [] {};
    std::function<void()> m_cancelCalendarBlock = [] {};
    QPushButton* m_buttonCancel = nullptr;
    QPushButton* m_buttonOK = nullptr;
};
