#pragma once

#include <QRectF>
#include <QSizeF>

// The pages a print of the diagram's area takes at a scale: each page covers
// the printable size (paper less margins, in points) divided by the scale;
// pages run across first, then down, and the last column and row are cut at
// the end of the area. A scale of 0 or less, or a page no larger than its
// margins, gives no pages rather than a division by zero.
class NetworkDiagramPagination {
public:
    NetworkDiagramPagination(const QRectF& printRect, const QSizeF& printable, double scale);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int pageCount() const { return m_columns * m_rows; }
    // The area of page `page` (from 1), in canvas coordinates; empty for a
    // page out of range.
    QRectF rectForPage(int page) const;

private:
    QRectF m_printRect;
    QSizeF m_pageArea;
    int m_columns = 0;
    int m_rows = 0;
};
