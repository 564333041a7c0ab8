#pragma once

#include <QWidget>

class QAction;
class TouchBarButton;

// Two segments, expand and collapse, over two of the window's shared
// actions: the selected groups' (Expand, Collapse) or all groups' (Expand
// All, Collapse All). Each segment is enabled as its action is.
class TouchBarItemCollapseExpand : public QWidget {
    Q_OBJECT
public:
    TouchBarItemCollapseExpand(const QString& identifier, QAction* expand, QAction* collapse, QWidget* parent = nullptr);

    TouchBarButton* expandSegment() const { return m_expand; }
    TouchBarButton* collapseSegment() const { return m_collapse; }

private:
    TouchBarButton* m_expand;
    TouchBarButton* m_collapse;
};
