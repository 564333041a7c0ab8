#pragma once

#include <QScrollArea>

// A scroll area that never scrolls by the wheel: the wheel goes on to the
// view behind it (an outline inside a scrolling panel scrolls the panel).
class ScrollViewPassive : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollViewPassive(QWidget* parent = nullptr)
        : QScrollArea(parent)
    {
    }

protected:
    void wheelEvent(QWheelEvent* event) override;
};
