#pragma once

#include "NamedColors.h"

#include <QRectF>

class NDTaskView;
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

private:
    const NetworkDiagramOrganizer& m_organizer;
    Options m_options;
};
