#pragma once

#include "CalendarArchiveData.h"
#include "CriticalPaths.h"
#include "PrintSettings.h"

#include <QString>

#include <optional>
#include <vector>

// The stored values of a document's settings, as a document or an undo
// snapshot carries them. A missing value reads as zero, NO or nothing. The
// row height is stored under "verticalScale" but never read back into the
// live row height.
struct ProjectSettingsArchiveData {
    double horizontalScale = 0.0;
    double verticalScale = 0.0;
    qint64 timeMode = 0;
    // The scroll offset is stored with single precision.
    float positionX = 0.0f;
    float positionY = 0.0f;
    quint64 granuality = 0;
    quint64 leftLabelInfo = 0;
    quint64 rightLabelInfo = 0;
    quint64 leftLabelPrefix = 0;
    quint64 colorTheme = 0;
    bool timeOfDay = false;
    bool showGroupBackground = false;
    QString currency;
    std::optional<CalendarArchiveData> calendar;
    // Each dictionary as a key array and a value array paired by position.
    std::vector<quint64> effortUnitConversionsKeys;
    std::vector<double> effortUnitConversionsValues;
    std::vector<quint64> durationFormatKeys;
    std::vector<bool> durationFormatValues;
    std::vector<quint64> effortFormatKeys;
    std::vector<bool> effortFormatValues;
    // Missing in older files: the defaults (off, no print changes).
    std::optional<CriticalPathsArchiveData> criticalPaths;
    std::optional<PrintSettings> printSettings;
};
