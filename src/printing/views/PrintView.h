#pragma once

#include "PrintableView.h"

#include <memory>

class CVDocument;

// The chart and outline as a print or export job sees them: made on a copy
// of the document whose chart and outline are built in the light colours,
// laid out by the content type (0 the outline, 1 the Gantt chart, 2 both),
// each page painted by the chart's and the outline's own painting code.
class PrintView : public PrintableView {
public:
    // The print view of a fresh copy of `document`; none when the view
    // cannot be made.
    static std::unique_ptr<PrintView> create(const CVDocument& document, int printContentType);
};
