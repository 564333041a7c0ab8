#pragma once

#include <QWidget>

#include <functional>

class QComboBox;

// "Base calendar" and a pop-up of the base calendars, shown while a person's
// calendar is selected. It asks its owner for the entries and reports the
// chosen one.
class RVCTimeLinesBaseCalendarSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShownHeight = 37;

    struct DataSource {
        std::function<int()> numberOfItems;
        std::function<QString(int row)> title;
        std::function<int()> selectBaseLineItem;
    };

    explicit RVCTimeLinesBaseCalendarSection(QWidget* parent = nullptr);

    void setDataSource(DataSource source) { m_dataSource = std::move(source); }
    void setDidChangeBaseCalendar(std::function<void(int index)> block) { m_didChange = std::move(block); }
    // Refills the pop-up from the data source and selects its entry.
    void reloadPopup();
    void setShowedBaselineSection(bool shown);
    bool showedBaselineSection() const { return m_shown; }
    QComboBox* popupSelectBaseCalendar() const { return m_popup; }

protected:
    // The label is painted in the appearance's colour at every paint.
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int LabelWidth = 110;
    QComboBox* m_popup = nullptr;
    DataSource m_dataSource;
    std::function<void(int)> m_didChange = [](int) {};
    bool m_shown = false;
    bool m_reloading = false;
};
