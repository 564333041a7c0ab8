#include "ViewExtensions.h"

#include <QWidget>

void ViewExtensions::adopt(QWidget& parent, QWidget& view)
{
    if (view.parentWidget() != &parent) {
        // A view hidden on purpose stays hidden; any other shows in its new parent.
        const bool hidden = view.testAttribute(Qt::WA_WState_ExplicitShowHide) && view.isHidden();
        view.setParent(&parent);
        view.setVisible(!hidden);
    }
}

void ViewExtensions::bringSubviewToFront(QWidget& parent, QWidget& view)
{
    adopt(parent, view);
    view.raise();
}

void ViewExtensions::insertSubviewAboveSubview(QWidget& parent, QWidget& view, QWidget& sibling)
{
    if (sibling.parentWidget() != &parent || &sibling == &view)
        return;
    adopt(parent, view);
    // Put the view under the sibling, then the sibling under the view: the
    // view ends up exactly where the sibling was, directly above it.
    view.stackUnder(&sibling);
    sibling.stackUnder(&view);
}

void ViewExtensions::insertSubviewBelowSubview(QWidget& parent, QWidget& view, QWidget& sibling)
{
    if (sibling.parentWidget() != &parent || &sibling == &view)
        return;
    adopt(parent, view);
    view.stackUnder(&sibling);
}
