#pragma once

#include "NDFontTextMeasurer.h"
#include "NetworkDiagramOrganizer.h"
#include "NetworkDiagramPainter.h"
#include "PrintableView.h"

#include <memory>

class CVDocument;

// The network diagram as a print or export job pages through it: laid out
// on its own copy of the document with the critical path worked out, so
// the diagram on screen, its selection and its zoom are untouched, and
// painted in the light colours by the screen's painter. What prints is
// every shown box and line route with a margin of 10.
class NetworkDiagramPrintView : public PrintableView {
public:
    static std::unique_ptr<NetworkDiagramPrintView> create(const CVDocument& document);
    ~NetworkDiagramPrintView() override;
    NetworkDiagramPrintView(const NetworkDiagramPrintView&) = delete;
    NetworkDiagramPrintView& operator=(const NetworkDiagramPrintView&) = delete;

    QRectF printFrame() override;
    // Up to the far corner of the printed area: the last pages end with it.
    QSizeF boundsSize() const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    const ProjectDocument* printDocument() const override;

    const NetworkDiagramOrganizer& organizer() const { return m_organizer; }

private:
    explicit NetworkDiagramPrintView(std::unique_ptr<CVDocument> copy);

    std::unique_ptr<CVDocument> m_copy;
    NDFontTextMeasurer m_measurer;
    NetworkDiagramOrganizer m_organizer;
    NetworkDiagramPainter m_painter;
};
