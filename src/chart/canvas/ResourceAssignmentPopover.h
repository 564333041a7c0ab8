#pragma once

#include "ResourceAssignmentInfo.h"

#include <QWidget>

class QLabel;
class RSRowsOrginizer;
class TableViewExtended;

// The popover of one load bar: a transient popup (it closes when the user
// clicks elsewhere, and that click still goes where it was made) with the
// heading, the period's dates, the items loading the resource in the period
// with their amounts, the load summary and the footer that hides the
// resource from the band. A click on an item row
// scrolls the Gantt chart to it. Its content is taken when it opens.
class ResourceAssignmentPopover : public QWidget {
    Q_OBJECT
public:
    ResourceAssignmentPopover(ResourceAssignmentInfo info, RSRowsOrginizer& rows, QWidget* parent = nullptr);
    ~ResourceAssignmentPopover() override;

    const ResourceAssignmentInfo& info() const { return m_info; }
    TableViewExtended* table() const { return m_table; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* hideResourceArea() const { return m_hide; }

    // Shows the popup with its bottom edge centred on a point of the screen
    // (the click on the bar), kept on the screen.
    void showAt(const QPoint& globalPoint);

    // The footer's click: the resource leaves the band and the popup closes.
    void hideResourceLoad();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ResourceAssignmentInfo m_info;
    RSRowsOrginizer& m_rows;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    TableViewExtended* m_table = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_hide = nullptr;
};
