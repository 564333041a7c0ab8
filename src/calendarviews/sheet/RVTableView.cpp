/*
 * Turns key and mouse input on a table into two owner callbacks, one with the selected rows and
 * one with the row under a right click.
 */
#include "RVTableView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

RVTableView::RVTableView(QWidget* parent)
    : QTableView(parent)
{
}

void RVTableView::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // While a title is edited the keys belong to its field.
    if (!deleteKey || state() == QAbstractItemView::EditingState || !selectionModel())
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // Selected rows need not come in table order, so a selection of 5 then 2 is handed over as 2,
    // 5.
    std::sort(rows.begin(), rows.end());
    m_removeTableRows(rows);
}

void RVTableView::mousePressEvent(QMouseEvent* event)
{
    // A right press never reaches the base class, so it leaves the selection alone.
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0)
        m_rightMouseClicked(row, event->globalPosition().toPoint());
}
