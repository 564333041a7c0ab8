#pragma once

#include "NDFontTextMeasurer.h"
#include "NetworkDiagramListener.h"
#include "NetworkDiagramOrganizer.h"

#include <QAbstractScrollArea>

#include <memory>

class CVDocument;

// The network diagram's canvas: one painted scroll area whose viewport
// paints the boxes and lines at the zoom factor. Keys, clicks, link drags,
// zoom and in-place title editing turn into the organizer's commands.
class NetworkDiagramView : public QAbstractScrollArea, public NetworkDiagramListener {
    Q_OBJECT
public:
    explicit NetworkDiagramView(QWidget* parent = nullptr);
    ~NetworkDiagramView() override;

    NetworkDiagramOrganizer& organizer() { return *m_organizer; }
    const NetworkDiagramSettings& settings() const { return m_organizer->settings(); }
    NetworkDiagramConnectOrganizer& connectOrganizer() { return m_organizer->connectOrganizer(); }

    // Wires the diagram to the document and rebuilds it keeping the
    // selection; none takes the observers away.
    void setDocument(CVDocument* document);

    static constexpr double minimumMagnification = 0.25;
    static constexpr double maximumMagnification = 4;
    double magnification() const { return m_magnification; }
    // A zoom step, kept within the limits, centred on the pointer (or the
    // viewport's centre without one).
    void boundsZoomWithDelta(double delta);

    void selectAll();
    void undo();
    void redo();
    // Opens the in-place editor on the box's title.
    void editTitle(qint64 itemID);

private:
    NDFontTextMeasurer m_measurer;
    std::unique_ptr<NetworkDiagramOrganizer> m_organizer;
    double m_magnification = 1;
};
