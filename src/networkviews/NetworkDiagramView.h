#pragma once

#include "NDFontTextMeasurer.h"
#include "NDTitleEditor.h"
#include "NetworkDiagramListener.h"
#include "NetworkDiagramOrganizer.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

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
    const NetworkDiagramOrganizer& organizer() const { return *m_organizer; }
    const NetworkDiagramSettings& settings() const { return m_organizer->settings(); }
    NetworkDiagramConnectOrganizer& connectOrganizer() { return m_organizer->connectOrganizer(); }

    // Wires the diagram to the document and rebuilds it keeping the
    // selection; none takes the observers away.
    void setDocument(CVDocument* document);

    static constexpr double minimumMagnification = 0.25;
    static constexpr double maximumMagnification = 4;
    // The wheel's and the menu's steps.
    static constexpr double wheelZoomStep = 0.02;
    static constexpr double menuZoomStep = 0.05;
    // How near an edge a link drag starts scrolling, and the scroll's pace.
    static constexpr int autoScrollMargin = 24;
    static constexpr int autoScrollInterval = 30;
    double magnification() const { return m_magnification; }
    // A zoom step, kept within the limits, centred on the pointer (or the
    // viewport's centre without one).
    void boundsZoomWithDelta(double delta);
    bool canZoomIn() const;
    bool canZoomOut() const;

    void selectAll();
    void undo();
    void redo();
    // Opens the in-place editor on the box's title; false when the item has
    // no shown, editable title.
    bool editTitle(qint64 itemID);
    NDTitleEditor* titleEditor() const { return m_titleEditor.data(); }
    std::optional<qint64> editedItemID() const { return m_editedID; }

    // Canvas and viewport coordinates at the current zoom and scroll.
    QPointF canvasPoint(QPointF viewportPoint) const;
    QRectF viewportRect(const QRectF& canvasRect) const;

    // NetworkDiagramListener
    void diagramLaidOut() override;
    void boxesChanged(const std::vector<const NDTaskView*>& boxes) override;
    void diagramRecoloured() override;
    void newConnectionChanged() override;
    void scrollBoxToVisible(const NDTaskView& box) override;
    void selectionChanged(const std::vector<qint64>& ids) override;

signals:
    // The document's selection changed from the diagram.
    void diagramSelectionChanged();
    void magnificationChanged(double magnification);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    // The scroll range follows the canvas at the zoom.
    void updateScrollRange();
    void sendBoxesChanged(const std::vector<NDTaskView*>& boxes);
    void repaintCanvasRect(const QRectF& canvasRect);
    // The rubber band's canvas area, grown by its stroke.
    QRectF rubberBandRect() const;
    void closeTitleEditor(bool commit, const QString& text);
    // Commits the title being edited, when one is.
    void commitOpenTitleEdit();
    void placeTitleEditor();
    NDTaskView* pressedBox() const;
    // A link drag near or past an edge of the viewport scrolls it, and goes
    // on scrolling while the pointer stays there.
    void autoScrollDrag(QPointF viewportPoint);
    void autoScrollStep();
    QPoint autoScrollDelta(QPointF viewportPoint) const;

    NDFontTextMeasurer m_measurer;
    std::unique_ptr<NetworkDiagramOrganizer> m_organizer;
    CVDocument* m_document = nullptr;
    double m_magnification = 1;
    // The box that got the press (by id: a rebuild may replace it).
    std::optional<qint64> m_pressedID;
    QRectF m_lastRubberBand;
    QPointer<NDTitleEditor> m_titleEditor;
    std::optional<qint64> m_editedID;
    QTimer* m_autoScroll = nullptr;
    QPointF m_dragPoint;
};
