#pragma once

#include "CVTabBarFlippedView.h"

class CVTabBarController;

// The pane's strip of tabs. It outlines the shown tab's column left and
// right, open towards the inspector below, and draws a bottom border under
// the other tabs.
class CVTabBarNavigationView : public CVTabBarFlippedView {
    Q_OBJECT
public:
    explicit CVTabBarNavigationView(CVTabBarController* tabController, QWidget* parent = nullptr);

    static constexpr int navigationTabBarHeight = 50;
    CVTabBarController* tabController() const { return m_tabController; }

    // The shapes the outline is filled with for the shown tab `selected`
    // of columns `tabWidth` wide: the left border and bottom line up to the
    // tab, and the right border and bottom line after it.
    static QList<QRectF> outlineRects(int selected, double tabWidth, double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CVTabBarController* m_tabController;
};
