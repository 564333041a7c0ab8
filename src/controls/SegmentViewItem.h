#pragma once

#include <QtGlobal>

// The geometry of one segment of an RVMultiSelectSegmentView.
struct SegmentViewItem {
    // The segment's width less what its title needs; negative while the title does not fit.
    double bufferWidth = 0.0;
    qint64 index = 0;
    double x = 0.0;
    double width = 0.0;
};
