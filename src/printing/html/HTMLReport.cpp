#include "HTMLReport.h"

#include <algorithm>

namespace {

QString framed(const HTMLReport& report, std::size_t from, std::size_t to)
{
    qsizetype size = report.head.size() + report.tail.size();
    for (std::size_t i = from; i < to; ++i)
        size += report.rows[i].size();
    QString text;
    text.reserve(size);
    text += report.head;
    for (std::size_t i = from; i < to; ++i)
        text += report.rows[i];
    text += report.tail;
    return text;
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
    return static_cast<int>((rows.size() + rowsPerPart - 1) / rowsPerPart);
}

QString HTMLReport::part(int index, int rowsPerPart) const
{
    if (index < 0 || index >= partCount(rowsPerPart))
        return QString();
    const std::size_t from = static_cast<std::size_t>(index) * rowsPerPart;
    return framed(*this, std::min(from, rows.size()), std::min(from + rowsPerPart, rows.size()));
}
