#pragma once

#include "RVCWeekTimeLinesFooter.h"

// The footer of the exceptions page: the regular page's footer, with its
// "Reset to base calendar" button that the sheet shows only while a
// resource calendar is selected.
class RVCDayTimeLinesFooter : public RVCWeekTimeLinesFooter {
public:
    using RVCWeekTimeLinesFooter::RVCWeekTimeLinesFooter;
};
