#include "NetworkDiagramExport.h"

#include "NetworkDiagramPainter.h"
#include "NetworkDiagramPrintView.h"

#include <QDir>
#include <QObject>
#include <QPainter>

#include <memory>

namespace {

QByteArray imageFormat(int formatType)
{
    switch (formatType) {
    case 2:
        return "PNG";
    case 3:
        return "TIFF";
    case 4:
        return "JPEG";
    default:
        return {};
    }
}

} // namespace

std::optional<PageImageWriter::Page> NetworkDiagramExport::page(const NetworkDiagramOrganizer& organizer)
{
    const QRectF area = organizer.visiblePrintRect();
    if (area.isEmpty())
        return std::nullopt;
    auto painter = std::make_shared<NetworkDiagramPainter>(organizer, NetworkDiagramPainter::Options{true});
    return PageImageWriter::Page{area.size(), [painter, area](QPainter& device, const QRectF& part) {
                                     device.save();
                                     device.translate(-area.topLeft());
                                     painter->paint(device, part.translated(area.topLeft()));
                                     device.restore();
                                 }};
}

PageImageWriter::Result NetworkDiagramExport::exportDiagram(const CVDocument& document, int formatType,
                                                            const QString& path,
                                                            const PageImageWriter::ReplaceQuestion& askReplace)
{
    const std::unique_ptr<NetworkDiagramPrintView> view = NetworkDiagramPrintView::create(document);
    const std::optional<PageImageWriter::Page> diagram = page(view->organizer());
    PageImageWriter::Result result;
    if (!diagram) {
        result.error = QObject::tr("“%1” was not exported: the network diagram is empty.")
                           .arg(QDir::toNativeSeparators(path));
    } else if (formatType == 1) {
        result = PageImageWriter::writePdf({*diagram}, path);
    } else if (const QByteArray format = imageFormat(formatType); !format.isEmpty()) {
        result = PageImageWriter::writeImages({*diagram}, format, path, 1.0, askReplace);
    } else {
        result.error = QObject::tr("“%1” was not exported: unknown picture format %2.")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(formatType);
    }
    return result;
}
