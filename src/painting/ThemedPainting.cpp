/*
 * Draws the shared parts of themed controls with a caller's painter. Colours go from a name
 * through the shared colour table to a QColor, and the focus ring takes its accent the same way.
 * The painting methods wrap their changes in save and restore, so the caller's pen, brush, clip
 * and hints come back unchanged.
 */
#include "ThemedPainting.h"

#include "NamedColors.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>

QColor ThemedPainting::toQColor(const Color& color)
{
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

QColor ThemedPainting::color(const QString& name)
{
    if (const auto found = NamedColors::shared().color(name))
        return toQColor(*found);
    // Kept for the whole run, so a missing name asked for at each repaint warns only once.
    static QSet<QString> reported;
    if (!reported.contains(name)) {
        reported.insert(name);
        qWarning("ThemedPainting: no theme colour named %s", qPrintable(name));
    }
    return QColor(Qt::magenta);
}

QFont ThemedPainting::systemFont(qreal pointSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The original's points are device-independent pixels, not 1/72 inch:
    // 13 points there is 13 logical pixels here, at any screen density.
    font.setPixelSize(std::max(1, qRound(pointSize)));
    font.setWeight(weight);
    return font;
}

void ThemedPainting::paintFrame(QPainter& painter, const QRectF& rect, const std::optional<QColor>& fill,
                                const std::optional<QColor>& border, qreal lineWidth, qreal radius)
{
    QPainterPath frame;
    frame.addRoundedRect(rect, radius, radius);
    if (fill) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(frame, *fill);
        painter.restore();
    }
    if (border) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The line is centred on the frame's edge, so at width 0.5 the clip leaves 0.25 inside.
        // Intersecting keeps a clip the caller has already set.
        painter.setClipPath(frame, Qt::IntersectClip);
        painter.setPen(QPen(*border, lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(frame);
        painter.restore();
    }
}

// Heights 30 and 14 with correction 1 and top 10 give 8 + 1 + 10 = 19.
qreal ThemedPainting::centredTop(qreal referenceHeight, qreal textHeight, qreal correction, qreal referenceTop)
{
    return (referenceHeight - textHeight) / 2.0 + correction + referenceTop;
}

void ThemedPainting::paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = color(QStringLiteral("ControlViewType2FontSelectColor"));
    accent.setAlphaF(0.7);
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen's width of 1.5, which puts the stroke's outer edge on the
    // rectangle.
    painter.drawRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    painter.restore();
}
