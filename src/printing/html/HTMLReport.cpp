/*
 * Joins a report's stored strings into HTML texts without changing them: a head, a run of rows and
 * a tail. text() takes the whole run, part() puts the report's own head and tail around each run,
 * and piece() swaps in the continued frames at the inner cuts. Both cutting methods count from 0
 * and need a positive row count.
 */
#include "HTMLReport.h"

#include <algorithm>

namespace {

QString framed(const QString& head, const HTMLReport& report, std::size_t from, std::size_t to, const QString& tail)
{
    qsizetype size = head.size() + tail.size();
    for (std::size_t i = from; i < to; ++i)
        size += report.rows[i].size();
    QString text;
    text.reserve(size);
    text += head;
    for (std::size_t i = from; i < to; ++i)
        text += report.rows[i];
    text += tail;
    return text;
}

QString framed(const HTMLReport& report, std::size_t from, std::size_t to)
{
    return framed(report.head, report, from, to, report.tail);
}

} // namespace

QString HTMLReport::text() const
{
    return framed(*this, 0, rows.size());
}

int HTMLReport::partCount(int rowsPerPart) const
{
    Q_ASSERT(rowsPerPart > 0);
    if (rows.empty())
        return 1;
    // Rounds up: 101 rows at 50 a part give 150 / 50 = 3 parts, the last with one row.
    return static_cast<int>((rows.size() + rowsPerPart - 1) / rowsPerPart);
}

QString HTMLReport::part(int index, int rowsPerPart) const
{
    if (index < 0 || index >= partCount(rowsPerPart))
        return QString();
    const std::size_t from = static_cast<std::size_t>(index) * rowsPerPart;
    // A report without rows has part 0 from 0 to 0, the bare frame.
    return framed(*this, std::min(from, rows.size()), std::min(from + rowsPerPart, rows.size()));
}

int HTMLReport::pieceCount(int rowsPerPiece) const
{
    return continuedHead.isEmpty() ? 1 : partCount(rowsPerPiece);
}

QString HTMLReport::piece(int index, int rowsPerPiece) const
{
    const int count = pieceCount(rowsPerPiece);
    if (index < 0 || index >= count)
        return QString();
    if (count == 1)
        return text();
    const std::size_t from = static_cast<std::size_t>(index) * rowsPerPiece;
    const std::size_t to = std::min(from + rowsPerPiece, rows.size());
    return framed(index == 0 ? head : continuedHead, *this, from, to, index + 1 == count ? tail : continuedTail);
}
