#pragma once

#include <QRectF>

#include <optional>

// Where an inspector value's text sits: centred vertically in the bounds,
// one point higher than exact centring.
class CVTextFieldCell {
public:
    // `textHeight` is absent for an empty value; the text then starts one
    // point above the bounds' top.
    static QRectF titleRect(const QRectF& bounds, std::optional<qreal> textHeight);
};
