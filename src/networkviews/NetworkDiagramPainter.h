#pragma once

#include "NDTextMeasurer.h"
#include "NamedColors.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

#include <vector>

class NDGroup;
class NDTaskView;
class NetworkDiagramConnect;
class NetworkDiagramOrganizer;
class QPainter;

// Paints the diagram from its records: the same code for the screen, the
// printer, PDF and images. Only what meets the exposed area is painted, lines
// first, then boxes (covering line ends), then the rubber band.
class NetworkDiagramPainter {
public:
    struct Options {
        // Paper, PDF and images: light colour values, links in "NDLine",
        // no rubber band.
        bool print = false;
        NamedColors::Appearance appearance = NamedColors::Appearance::Light;
    };

    explicit NetworkDiagramPainter(const NetworkDiagramOrganizer& organizer, Options options);

    // `exposed` is in canvas coordinates; the painter's transform maps the
    // canvas to the device (zoom and scroll included).
    void paint(QPainter& painter, const QRectF& exposed) const;

    // The canvas area a box's repaint covers: its frame and its widest stroke.
    static QRectF repaintRect(const NDTaskView& box);

    // A named colour in the painter's appearance (light on paper).
    QColor color(const QString& name) const;
    // The group button's picture: "NDShowGroup" while collapsed, else
    // "NDHideGroup", in the appearance's variant, at `pixels` a side.
    static QImage collapseImage(bool collapsed, NamedColors::Appearance appearance, int pixels);

    // A one-line text as a field `width` wide shows it: in the field's face
    // when it fits, else in that face narrowed (a date with its time of day
    // and seconds), else cut with an ellipsis in the narrowed face.
    struct FittedText {
        QString text;
        QFont font;
    };
    static FittedText fittedText(const QString& text, NDFieldFont face, double width);
    // The field's face narrowed.
    static QFont narrowFace(NDFieldFont face);

    // The shown lines whose routes meet the rectangle, in painting order,
    // found by the columns the rectangle covers. The index behind it is kept
    // while no line is made, routed or destroyed.
    std::vector<const NetworkDiagramConnect*> linesInRect(const QRectF& rect) const;

private:
    // What one paint draws with, made once per paint.
    struct Tools;
    NamedColors::Appearance appearance() const;
    void paintLine(QPainter& painter, Tools& tools, const NetworkDiagramConnect& line) const;
    void paintBox(QPainter& painter, Tools& tools, const NDTaskView& box) const;
    void paintFields(QPainter& painter, Tools& tools, const NDTaskView& box) const;
    void paintCollapseButton(QPainter& painter, const NDGroup& box) const;
    void paintNewConnection(QPainter& painter) const;

    const NetworkDiagramOrganizer& m_organizer;
    Options m_options;
};
