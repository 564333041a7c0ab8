#pragma once

#include "PrintContentAccessoryController.h"

// The network diagram's Content page: the scale or the pages across and
// down, without a choice of content; the diagram's print job has it read
// the printed area afresh (refreshRect) each time it counts its pages.
class NDPrintContentAccessoryController : public PrintContentAccessoryController {
    Q_OBJECT
public:
    NDPrintContentAccessoryController(PrintableView& printView, ProjectDocument* printDocument,
                                      ProjectDocument* mainDocument, PrintInfo& info, QWidget* parent = nullptr);
};
