#pragma once

#include <QSizeF>
#include <QString>

// The two faces box texts are set in: the first row's regular 12 pt and the
// later rows' light 10 pt.
enum class NDFieldFont { regular12, light10 };

// Measures box texts. The layout only asks this, so tests can give fixed
// sizes and the views measure with the application font.
class NDTextMeasurer {
public:
    virtual ~NDTextMeasurer() = default;
    // The size the text takes in one line (`wrap` false, cut at `maxWidth`
    // when given) or wrapped at any character within `maxWidth` (`wrap` true).
    // A `maxWidth` of 0 or less means no limit.
    virtual QSizeF sizeOfText(const QString& text, NDFieldFont font, double maxWidth, bool wrap) const = 0;
    // Whether the text in one line is wider than `width` (positive) by more
    // than `overflowMargin`. A title that is is wrapped at `width` next, so
    // a measurer that shapes text may answer from that wrapped layout and
    // shape the title once; the margin makes the answer safe from rounding.
    static constexpr double overflowMargin = 0.5;
    // Changes whenever a size measured before may be measured otherwise now
    // (a change of font): box grids laid out before are then laid out anew.
    virtual quint64 generation() const { return 0; }
    virtual bool overflows(const QString& text, NDFieldFont font, double width) const
    {
        return sizeOfText(text, font, 0, false).width() > width + overflowMargin;
    }
};
