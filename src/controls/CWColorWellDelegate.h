#pragma once

#include "Color.h"

#include <QtGlobal>

#include <optional>

class CWColorWell;

// The source of a colour well's preset rows. A row without a colour is empty:
// it is neither drawn nor can it be picked.
class CWColorWellDelegate {
public:
    virtual ~CWColorWellDelegate() = default;
    virtual quint64 numberOfRowsInColorWell(const CWColorWell* colorWell) const = 0;
    virtual std::optional<Color> colorWell(const CWColorWell* colorWell, quint64 row) const = 0;
    // Not consulted by the grid, which takes its borders from the bar palette.
    virtual std::optional<Color> colorBorderWell(const CWColorWell* colorWell, quint64 row) const = 0;
};
