#pragma once

#include <QList>
#include <QPoint>
#include <QTableView>

// A table that reports clicks on rows, right clicks and the Delete key to
// whoever listens, after its own selection and tracking have run.
class TableViewExtended : public QTableView {
    Q_OBJECT
public:
    explicit TableViewExtended(QWidget* parent = nullptr);

    // Ascending, each row once.
    QList<int> selectedRowIndexes() const;

signals:
    void didClickedRow(int row);
    // `location` is in the window's coordinates.
    void didRightMouseClickkedRow(int row, QPoint location);
    void removeRows(const QList<int>& rows);
    // Delete pressed with no row selected; the system beep sounds as well.
    void removeRefused();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
