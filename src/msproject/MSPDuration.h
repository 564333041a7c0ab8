#pragma once

#include "MSPLog.h"

#include <QString>

#include <optional>

// The MSPDI text form of durations, an ISO 8601 duration: written always as
// "PT" with whole hours, minutes and seconds ("PT8H0M0S", "-PT1H30M0S");
// read with years of 8760 hours, months of 720 and days of 24.
class MSPDuration {
public:
    // Durations past this many seconds (a thousand years of hours) are
    // absurd for a plan; reading refuses them, so no sum can overflow.
    static constexpr qint64 MaxSeconds = 1000LL * 8760 * 3600;

    // Whole seconds of the value, cut toward zero; a value that is not finite
    // or past MaxSeconds is written as 0 with a log line.
    static QString durationText(double seconds, MSPLog* log = nullptr);
    // Components as calendar units; years, months and days fold into hours.
    static QString durationText(qint64 years, qint64 months, qint64 days, qint64 hours, qint64 minutes, qint64 seconds,
                                bool negative);

    // Seconds of a duration text. What the scan does not recognise counts as
    // zero; an empty text gives 0. A total past MaxSeconds reads as nothing
    // with a log line. Numbers may carry a fraction ("PT0.5H"); the total is
    // rounded to whole seconds.
    static std::optional<qint64> intervalFromTimeIntervalString(const QString& text, MSPLog* log = nullptr);
};
