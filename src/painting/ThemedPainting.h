#pragma once

#include "Color.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// The drawing steps the themed controls share: theme colours looked up by
// name in the current appearance at every paint, the system font at a given
// weight, and the rounded frame whose hairline outline shows only inside.
class ThemedPainting {
public:
    static QColor toQColor(const Color& color);
    // A name missing from the colour table paints in a loud colour and is
    // reported once, so a typo shows on screen instead of painting nothing.
    static QColor color(const QString& name);

    // The platform font names of the original ("SFProText-Light") stand for
    // the system font at that weight; sizes are in the original's points.
    static QFont systemFont(qreal pointSize, QFont::Weight weight = QFont::Light);

    // Rounded rectangle of radius 4 over `rect`: filled, then outlined with
    // the frame itself as clip so only the inner half of the line shows.
    static void paintFrame(QPainter& painter, const QRectF& rect, const std::optional<QColor>& fill,
                           const std::optional<QColor>& border, qreal lineWidth = 0.5, qreal radius = 4.0);

    // Keyboard focus shown as an accent outline just inside `rect`.
    static void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius = 4.0);

    // Top of text of height `textHeight` centred in a reference of height
    // `referenceHeight` starting at `referenceTop`, moved by `correction`.
    static qreal centredTop(qreal referenceHeight, qreal textHeight, qreal correction, qreal referenceTop = 0.0);
};
