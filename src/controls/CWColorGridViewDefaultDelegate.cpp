/*
 * Answers a colour well's questions from two maps, one for fills and one for borders, both emptied
 * on construction. A row with no entry gets no colour, and the row count is 1 whatever the maps
 * hold.
 */
#include "CWColorGridViewDefaultDelegate.h"

CWColorGridViewDefaultDelegate::CWColorGridViewDefaultDelegate()
{
    generateColors();
}

void CWColorGridViewDefaultDelegate::generateColors()
{
    colorMatrix.clear();
    colorBorderMatrix.clear();
}

quint64 CWColorGridViewDefaultDelegate::numberOfRowsInColorWell(const CWColorWell*) const
{
    return 1;
}

std::optional<Color> CWColorGridViewDefaultDelegate::colorWell(const CWColorWell*, quint64 row) const
{
    // Looked up without inserting, so asking for a missing row leaves the map unchanged.
    const auto found = colorMatrix.constFind(rowKey(row));
    return found == colorMatrix.constEnd() ? std::nullopt : std::optional<Color>(*found);
}

std::optional<Color> CWColorGridViewDefaultDelegate::colorBorderWell(const CWColorWell*, quint64 row) const
{
    const auto found = colorBorderMatrix.constFind(rowKey(row));
    return found == colorBorderMatrix.constEnd() ? std::nullopt : std::optional<Color>(*found);
}

QString CWColorGridViewDefaultDelegate::rowKey(quint64 row)
{
    // Row 3 becomes "(3)"; entries in both maps are found only under keys of this form.
    return QStringLiteral("(%1)").arg(row);
}
