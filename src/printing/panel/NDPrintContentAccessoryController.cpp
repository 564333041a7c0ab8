/*
 * Hands its arguments to the base page with contentTypes false, so the radio buttons are not built
 * and their getters return null.
 */
#include "NDPrintContentAccessoryController.h"

NDPrintContentAccessoryController::NDPrintContentAccessoryController(PrintableView& printView,
                                                                     ProjectDocument* printDocument,
                                                                     ProjectDocument* mainDocument, PrintInfo& info,
                                                                     QWidget* parent)
    : PrintContentAccessoryController(printView, printDocument, mainDocument, info, false, parent)
{
}
