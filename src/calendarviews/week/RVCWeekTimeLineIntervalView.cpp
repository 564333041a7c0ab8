/*
 * Builds a week block from a model frame and keeps its path.
 */
#include "RVCWeekTimeLineIntervalView.h"

RVCWeekTimeLineIntervalView::RVCWeekTimeLineIntervalView(const RVCWeekTimeLines::BlockFrame& block)
    : RVCTimeLineIntervalView(block.frame, block.type, block.selected)
    , m_path(block.path)
{
}
