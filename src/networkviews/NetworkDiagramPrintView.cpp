/*
 * Lays out and paints a document copy that this object owns, so a print job never touches the
 * document passed to create. The constructor prepares the copy and lays it out once; the size
 * queries and drawRect then read that finished layout.
 */
#include "NetworkDiagramPrintView.h"

#include "CVDocument.h"
#include "DocumentCopies.h"
#include "Project.h"

NetworkDiagramPrintView::NetworkDiagramPrintView(std::unique_ptr<CVDocument> copy)
    : m_copy(std::move(copy))
    , m_organizer(m_measurer)
    , m_painter(m_organizer, NetworkDiagramPainter::Options{true})
{
    // Turned on before the organizer gets the copy, so the layout below starts with the critical
    // path known.
    if (m_copy->project())
        m_copy->project()->calculatingCriticalPath(true);
    m_organizer.setDocument(m_copy.get());
    m_organizer.drawTasksAndConnectsWithSavedSelected(false);
}

NetworkDiagramPrintView::~NetworkDiagramPrintView()
{
    // Detached here because the members go afterwards, with the organizer destroyed before the
    // copy it points to.
    m_organizer.setDocument(nullptr);
}

std::unique_ptr<NetworkDiagramPrintView> NetworkDiagramPrintView::create(const CVDocument& document)
{
    return std::unique_ptr<NetworkDiagramPrintView>(new NetworkDiagramPrintView(DocumentCopies::copyDocument(document)));
}

QRectF NetworkDiagramPrintView::printFrame()
{
    return m_organizer.visiblePrintRect();
}

QSizeF NetworkDiagramPrintView::boundsSize() const
{
    // The size runs from the origin, not from the area's own corner: an area at (10, 20) of 300 by
    // 200 gives 310 by 220.
    const QRectF area = m_organizer.visiblePrintRect();
    return area.isEmpty() ? QSizeF() : QSizeF(area.right(), area.bottom());
}

void NetworkDiagramPrintView::drawRect(QPainter& painter, const QRectF& rect)
{
    m_painter.paint(painter, rect);
}

const ProjectDocument* NetworkDiagramPrintView::printDocument() const
{
    return m_copy.get();
}
