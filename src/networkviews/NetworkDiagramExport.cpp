/*
 * Renders a document's network diagram as one page and hands it to PageImageWriter. A print view
 * supplies the organizer, page() turns its print area into a size and a paint callback, and the
 * writer is called only when there is such a page. An empty diagram gives a result carrying just
 * an error text.
 */
#include "NetworkDiagramExport.h"

#include "NetworkDiagramPainter.h"
#include "NetworkDiagramPrintView.h"

#include <QDir>
#include <QObject>
#include <QPainter>

#include <memory>

std::optional<PageImageWriter::Page> NetworkDiagramExport::page(const NetworkDiagramOrganizer& organizer)
{
    const QRectF area = organizer.visiblePrintRect();
    if (area.isEmpty())
        return std::nullopt;
    auto painter = std::make_shared<NetworkDiagramPainter>(organizer, NetworkDiagramPainter::Options{true});
    // Parts arrive in page coordinates from (0, 0), while the painter works in canvas coordinates.
    // With the area's corner at (30, 20), part (0, 0) asks for canvas (30, 20), and the device
    // shift brings it back to (0, 0).
    return PageImageWriter::Page{area.size(), [painter, area](QPainter& device, const QRectF& part) {
                                     device.save();
                                     device.translate(-area.topLeft());
                                     painter->paint(device, part.translated(area.topLeft()));
                                     device.restore();
                                 }};
}

PageImageWriter::Result NetworkDiagramExport::exportDiagram(const CVDocument& document, int formatType,
                                                            const QString& path,
                                                            const PageImageWriter::ReplaceQuestion& askReplace,
                                                            const PageImageWriter::Progress& progress)
{
    // Declared before the page, so it outlives the callback that paints from its organizer.
    const std::unique_ptr<NetworkDiagramPrintView> view = NetworkDiagramPrintView::create(document);
    const std::optional<PageImageWriter::Page> diagram = page(view->organizer());
    PageImageWriter::Result result;
    if (!diagram) {
        result.error = QObject::tr("“%1” was not exported: the network diagram is empty.")
                           .arg(QDir::toNativeSeparators(path));
    } else {
        result = PageImageWriter::writeFormatType({*diagram}, formatType, path, askReplace, progress);
    }
    return result;
}
