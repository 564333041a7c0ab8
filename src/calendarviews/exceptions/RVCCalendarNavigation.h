#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

// The bar across the top of the month calendar: "Today" at the left and the
// month title centred between the previous- and next-month arrows. The title
// is a read-only field so that its keys (Up, Down, Left, Right) reach the
// calendar, which owns every action of the bar.
class RVCCalendarNavigation : public QWidget {
    Q_OBJECT
public:
    explicit RVCCalendarNavigation(QWidget* calendar, double height);

    QPushButton* todayButton() const { return m_todayButton; }
    QLineEdit* titleLabel() const { return m_titleLabel; }
    QToolButton* upButton() const { return m_upButton; }
    QToolButton* downButton() const { return m_downButton; }
    // Sizes the title to its text and keeps it centred between the arrows.
    void layoutControls();
    // The font and the colours of the current appearance.
    void applyAppearance();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:

    QPushButton* m_todayButton = nullptr;
    QLineEdit* m_titleLabel = nullptr;
    QToolButton* m_downButton = nullptr;
    QToolButton* m_upButton = nullptr;
};
