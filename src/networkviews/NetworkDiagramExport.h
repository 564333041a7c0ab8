#pragma once

#include "PageImageWriter.h"

#include <QString>

#include <optional>

class CVDocument;
class NetworkDiagramOrganizer;

// The network diagram as PDF or images: made on a copy of the document, so
// the diagram on screen, its selection and its zoom are untouched; painted
// in the light colours by the same painter as the screen; images are
// rendered directly, not through a PDF.
class NetworkDiagramExport {
public:
    // The export's format types: 1 PDF, 2 PNG, 3 TIFF, 4 JPEG. `progress`
    // hears of each file or PDF page and may stop the export.
    static PageImageWriter::Result exportDiagram(const CVDocument& document, int formatType, const QString& path,
                                                 const PageImageWriter::ReplaceQuestion& askReplace,
                                                 const PageImageWriter::Progress& progress = {});

    // The whole diagram as one page: every shown box and line route with a
    // margin of 10 (the organizer's print area); none for an empty diagram.
    static std::optional<PageImageWriter::Page> page(const NetworkDiagramOrganizer& organizer);
};
