#pragma once

#include <QTableView>

#include <functional>
#include <vector>

// A table that reports a right click on a row and the Delete key (Delete or
// Backspace, after the table handled the key itself) to its owner.
class RVTableView : public QTableView {
    Q_OBJECT
public:
    using RowsBlock = std::function<void(const std::vector<int>& rows)>;
    using RightClickBlock = std::function<void(int row, const QPoint& globalPosition)>;

    explicit RVTableView(QWidget* parent = nullptr);

    void setRemoveTableRowsBlock(RowsBlock block) { m_removeTableRows = std::move(block); }
    void setRightMouseClickedBlock(RightClickBlock block) { m_rightMouseClicked = std::move(block); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    RowsBlock m_removeTableRows = [](const std::vector<int>&) {};
    RightClickBlock m_rightMouseClicked = [](int, const QPoint&) {};
};
