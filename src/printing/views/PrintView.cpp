#include "PrintView.h"

std::unique_ptr<PrintView> PrintView::create(const CVDocument&, int)
{
    return nullptr;
}
