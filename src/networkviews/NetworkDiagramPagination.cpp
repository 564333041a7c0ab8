/*
 * Divides a print area into a grid of pages at a scale and maps page numbers to their pieces of
 * the canvas.
 */
#include "NetworkDiagramPagination.h"

#include <cmath>

namespace {

// Pages needed to cover `length` with pages of `page`; a sliver of rounding
// error does not make a page of its own.
int pagesFor(double length, double page)
{
    // A ratio of 2.0000000001 gives 2 pages, 2.01 gives 3.
    return std::max(1, static_cast<int>(std::ceil(length / page - 1e-9)));
}

} // namespace

NetworkDiagramPagination::NetworkDiagramPagination(const QRectF& printRect, const QSizeF& printable, double scale)
    : m_printRect(printRect)
{
    // The negated comparisons also reject NaN. Columns and rows then stay 0, so rectForPage
    // returns before dividing by m_columns.
    if (!(scale > 0) || !(printable.width() > 0) || !(printable.height() > 0) || printRect.isEmpty())
        return;
    m_pageArea = QSizeF(printable.width() / scale, printable.height() / scale);
    m_columns = pagesFor(printRect.width(), m_pageArea.width());
    m_rows = pagesFor(printRect.height(), m_pageArea.height());
}

QRectF NetworkDiagramPagination::rectForPage(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const int index = page - 1;
    // With 3 columns, page 5 has index 4: second column, second row.
    const QPointF origin(m_printRect.left() + (index % m_columns) * m_pageArea.width(),
                         m_printRect.top() + (index / m_columns) * m_pageArea.height());
    return QRectF(origin, QSizeF(std::min(m_pageArea.width(), m_printRect.right() - origin.x()),
                                 std::min(m_pageArea.height(), m_printRect.bottom() - origin.y())));
}
