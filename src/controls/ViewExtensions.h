#pragma once

class QWidget;

// Stacking order of child widgets: each call adds the view to the parent
// when it is not a child yet, or moves it when it is.
class ViewExtensions {
public:
    static void bringSubviewToFront(QWidget& parent, QWidget& view);
    // The sibling must be a child of `parent`; otherwise nothing happens.
    static void insertSubviewAboveSubview(QWidget& parent, QWidget& view, QWidget& sibling);
    static void insertSubviewBelowSubview(QWidget& parent, QWidget& view, QWidget& sibling);

private:
    static void adopt(QWidget& parent, QWidget& view);
};
