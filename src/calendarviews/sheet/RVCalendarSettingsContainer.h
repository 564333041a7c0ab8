#pragma once

#include <QWidget>

class QStackedLayout;
class RVCTimeLinesBaseCalendarSection;
class RVSegmentView;

// The framed right side of the dialog: the page switch (Regular /
// Exceptions), the base-calendar section and the page shown.
class RVCalendarSettingsContainer : public QWidget {
    Q_OBJECT
public:
    explicit RVCalendarSettingsContainer(QWidget* parent = nullptr);

    RVSegmentView* segmentTimeLineType() const { return m_segment; }
    RVCTimeLinesBaseCalendarSection* timeLinesBaseCalendarSection() const { return m_baseSection; }
    // Adds a page; the first added is shown first.
    void addPage(QWidget* page);
    void showPage(QWidget* page);
    QWidget* shownPage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RVSegmentView* m_segment = nullptr;
    RVCTimeLinesBaseCalendarSection* m_baseSection = nullptr;
    QWidget* m_containerView = nullptr;
    QStackedLayout* m_pages = nullptr;
};
