#pragma once

// How a document prints: the scale, the paper orientation, the margins in
// points and what the header and footer show at their left, centre and
// right. The printing code reads and edits it; the settings keep it.
struct PrintSettings {
    enum class Orientation { Portrait = 0, Landscape = 1 };
    enum class Slot { Nothing = 0, ProjectTitle = 1, LastEditTime = 2, PageNumber = 3 };

    double scale = 1.0;
    Orientation orientation = Orientation::Portrait;
    double topMargin = 54.0;
    double bottomMargin = 54.0;
    double leftMargin = 36.0;
    double rightMargin = 36.0;
    Slot headerLeft = Slot::ProjectTitle;
    Slot headerCenter = Slot::Nothing;
    Slot headerRight = Slot::LastEditTime;
    Slot footerLeft = Slot::Nothing;
    Slot footerCenter = Slot::Nothing;
    Slot footerRight = Slot::PageNumber;

    // A document's defaults: full size, portrait, the title and the last
    // edit time in the header, the page number in the footer.
    static PrintSettings initWithDefault() { return {}; }

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};
