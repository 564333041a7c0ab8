#pragma once

#include "RVCTimeLineIntervalView.h"
#include "RVCWeekTimeLines.h"

// One block of the week grid: painted like a day block, over one or
// several adjacent day columns, and addressed by its place in the week
// editor's model. Its side edges resize it in whole day columns.
class RVCWeekTimeLineIntervalView : public RVCTimeLineIntervalView {
public:
    explicit RVCWeekTimeLineIntervalView(const RVCWeekTimeLines::BlockFrame& block);

    const RVWHIndexPath& path() const { return m_path; }

private:
    RVWHIndexPath m_path;
};
