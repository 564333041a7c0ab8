#pragma once

#include <QFont>
#include <QPalette>
#include <QRectF>

#include <vector>

class GantaTableModel;
class GantTableCellDelegate;
class QHeaderView;
class QPainter;
class RowOrganaizer;

// Paints the outline without its tree view: the column titles and the rows
// the chart shows, each row at the chart's band for it, every cell through
// the outline's own cell delegate. For printing and export, where no widget
// is shown; only the rows and columns that meet the painted area are
// visited.
class OutlinePainter {
public:
    struct Column {
        int column = 0;
        double width = 0.0;
    };

    OutlinePainter(const GantaTableModel& model, const GantTableCellDelegate& delegate, std::vector<Column> columns);

    // The header's shown columns, left to right, with their widths.
    static std::vector<Column> shownColumns(const QHeaderView& header);
    const std::vector<Column>& columns() const { return m_columns; }
    // The sum of the shown columns' widths.
    double width() const;
    // The step each level of the tree moves its title right.
    void setIndentation(double indentation) { m_indentation = indentation; }
    void setPalette(const QPalette& palette) { m_palette = palette; }

    // The rows meeting `area`; the row at visible position p spans the
    // chart's band p (below the header's height).
    void paint(QPainter& painter, const QRectF& area) const;
    // The column titles, from y 0 to the header's height.
    void paintHeader(QPainter& painter, const QRectF& area) const;

private:
    void paintRow(QPainter& painter, int row, int position, const QRectF& area) const;
    // The row's depth in the tree: how many shown ancestors it has.
    int depth(int row) const;

    const GantaTableModel& m_model;
    const GantTableCellDelegate& m_delegate;
    const RowOrganaizer& m_rows;
    std::vector<Column> m_columns;
    double m_indentation = 20.0;
    QPalette m_palette;
    // The application's font at the size it has on screen, in points of
    // the view: a PDF or printer of another resolution shows the same.
    QFont m_font;
};
