#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The small images the themed controls name ("dropdown_down", "checkbox_11",
// "icon_calendar" ...), drawn as vectors in theme colours so they stay sharp
// at any device pixel ratio and follow the colour scheme.
class ControlGlyphs {
public:
    // The image's own size; an empty size for a name that is not known.
    static QSizeF size(const QString& name);
    static bool contains(const QString& name) { return !size(name).isEmpty(); }
    static void paint(QPainter& painter, const QString& name, const QRectF& rect);
};
