#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <limits>

class CWColorWell;

// The popover content of a colour well: one column of preset bars. A row is
// picked by pressing and releasing on the same bar, or with Up, Down and Return;
// the row holding the well's colour is marked each time the grid is shown.
class CWColorGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr quint64 NotFound = quint64(std::numeric_limits<qint64>::max());

    explicit CWColorGridView(QWidget* parent = nullptr);

    void setColorWell(CWColorWell* colorWell) { m_colorWell = colorWell; }
    CWColorWell* colorWell() const { return m_colorWell; }

    double borderPadding = 10.0;
    double intercellSpacing = 8.0;
    double cellWidth = 98.0;
    double cellHeight = 12.0;

    quint64 mouseDownInRowIndex() const { return m_mouseDownInRowIndex; }
    bool shouldDrawSelectorRing() const { return m_shouldDrawSelectorRing; }
    bool mouseDraggedOutsideMouseDownCell() const { return m_mouseDraggedOutsideMouseDownCell; }

    QRectF frameForColorAreaAtRow(quint64 row) const;
    QSize intrinsicContentSize() const;
    QSize sizeHint() const override { return intrinsicContentSize(); }
    // Where the marker beside the marked row is drawn.
    QRectF selectorRect() const;
    // Marks the last row that holds the well's colour, or none.
    void markCurrentColor();

    static QSize selectorImageSize() { return QSize(12, 12); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    quint64 rowCount() const;
    bool rowHasColor(quint64 row) const;
    bool cellHolds(quint64 row, const QPointF& point) const;
    void pickRow(quint64 row);

    QPointer<CWColorWell> m_colorWell;
    quint64 m_mouseDownInRowIndex = NotFound;
    bool m_shouldDrawSelectorRing = false;
    bool m_mouseDraggedOutsideMouseDownCell = false;
};
