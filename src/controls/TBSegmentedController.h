#pragma once

#include <QWidget>

#include <array>

class QAction;
class QToolButton;

// The toolbar's two-segment switch between the Gantt view (segment 0) and the
// network diagram (segment 1). Each segment is a button over the window's
// action for its view; the two actions are exclusive, so a click on the
// selected segment leaves it selected. The selected segment shows the
// "_selected" form of its picture.
class TBSegmentedController : public QWidget {
    Q_OBJECT

public:
    explicit TBSegmentedController(QWidget* parent = nullptr);

    // The actions behind the segments; the switch follows their checks.
    void setSegmentActions(QAction* gantt, QAction* network);
    QToolButton* segment(int index) const { return m_segments.at(static_cast<std::size_t>(index)); }

    // 0 or 1, -1 when neither is selected.
    int selectedSegment() const;
    // Selects the segment (any other value selects none) and sets both
    // pictures from what is selected then.
    void setSelectedSegment(int segment);
    // The picture each segment shows now.
    QString segmentImage(int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Checks, enabling and pictures from the actions.
    void followActions();
    void showImages();

    std::array<QToolButton*, 2> m_segments{};
    std::array<QAction*, 2> m_actions{};
    std::array<QString, 2> m_images;
};
