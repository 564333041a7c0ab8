#pragma once

#include <QWidget>

class QTableView;

// The frame around the exceptions table: a rounded border, the table with
// its painted header, its row selection and cell looks. A click on a date
// cell and the Delete and Backspace keys are passed on to the page.
class RVCDayTimeLinesTable : public QWidget {
    Q_OBJECT
public:
    explicit RVCDayTimeLinesTable(QWidget* parent = nullptr);

    QTableView* tableView() const { return m_tableView; }
    // Sizes the columns once the table has its model.
    void fitColumns();

signals:
    void dateCellClicked(int row, int column);
    void deleteKeyPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyAppearance();

    QTableView* m_tableView = nullptr;
    int m_appearance = -1;
};
