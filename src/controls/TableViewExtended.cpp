/*
 * Turns mouse presses and the two delete keys into signals about whole rows. The base class
 * handles each event first, so listeners find the selection as the press or key left it. Rows to
 * remove are only announced; the table deletes nothing itself.
 */
#include "TableViewExtended.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

TableViewExtended::TableViewExtended(QWidget* parent)
    : QTableView(parent)
{
}

QList<int> TableViewExtended::selectedRowIndexes() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // Each selected cell brings its row, so a row repeats once per selected column. std::unique
    // drops only neighbours, so the sort must come first: 3, 1, 3 becomes 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TableViewExtended::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // rowAt gives -1 where there is no row, so a press on empty space is not reported.
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton)
        emit didClickedRow(row);
    else if (event->button() == Qt::RightButton)
        emit didRightMouseClickkedRow(row, viewport()->mapTo(window(), event->position().toPoint()));
}

void TableViewExtended::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    // Backspace deletes rows, and so does Delete: on Linux keyboards that is
    // the key users press to remove what is selected.
    if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete)
        return;
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty()) {
        QApplication::beep();
        emit removeRefused();
        return;
    }
    emit removeRows(rows);
}
