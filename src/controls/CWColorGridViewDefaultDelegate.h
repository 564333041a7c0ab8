#pragma once

#include "CWColorWellDelegate.h"

#include <QHash>
#include <QString>

// The stand-by source of a well that has no delegate of its own: one row, and
// nothing fills its tables, so that row stays empty.
class CWColorGridViewDefaultDelegate : public CWColorWellDelegate {
public:
    CWColorGridViewDefaultDelegate();

    quint64 numberOfRowsInColorWell(const CWColorWell* colorWell) const override;
    std::optional<Color> colorWell(const CWColorWell* colorWell, quint64 row) const override;
    std::optional<Color> colorBorderWell(const CWColorWell* colorWell, quint64 row) const override;

    // "(3)" for row 3.
    static QString rowKey(quint64 row);

    QHash<QString, Color> colorMatrix;
    QHash<QString, Color> colorBorderMatrix;

private:
    void generateColors();
};
