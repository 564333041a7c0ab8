#pragma once

#include "PrintSettingsHeader.h"

#include <QtGlobal>

// How a document prints: the scale, the paper orientation, the margins in
// points and the header and footer. Plain values: the print and export
// jobs read them, the print dialog's pages write them; nothing here posts,
// records undo or redraws. Values read from a file are kept as read (a
// scale of 0 included) and written back so; each job makes them usable.
struct PrintSettings {
    // The platform's print-information coding of `nsOrintation`.
    static constexpr qint64 Portrait = 0;
    static constexpr qint64 Landscape = 1;

    double nsScalingFactor = 1.0;
    qint64 nsOrintation = Portrait;
    double nsTopMargin = 54.0;
    double nsBottomMargin = 54.0;
    double nsLeftMargin = 36.0;
    double nsRightMargin = 36.0;
    PrintSettingsHeader header;
    PrintSettingsHeader footer;

    // A new document's settings: full size, portrait, the project title at
    // the header's left, the last edit time at its right, the page number
    // at the footer's right.
    static PrintSettings initWithDefault()
    {
        PrintSettings settings;
        settings.header.lefts = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVProjectTitleHeaderIdentifier)};
        settings.header.rights = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVLastEditTimeHeaderIdentifier)};
        settings.footer.rights = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPageNumberHeaderIdentifier)};
        return settings;
    }

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};
