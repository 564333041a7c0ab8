#include "NDFontTextMeasurer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Restores the application font however the test ends.
struct ApplicationFont {
    QFont saved = QApplication::font();
    ~ApplicationFont() { QApplication::setFont(saved); }
};

const QString longTitle = QStringLiteral("Commissioning_of_the_north_pumping_station_and_its_control_cabinets");

} // namespace

TEST(NDFontTextMeasurer, TheFacesAreTheApplicationFontAtTheBoxSizes)
{
    struct Case {
        NDFieldFont face;
        int pixels;
        QFont::Weight weight;
    };
    for (const Case& c : {Case{NDFieldFont::regular12, 12, QFont::Normal}, Case{NDFieldFont::light10, 10, QFont::Light}}) {
        SCOPED_TRACE(c.pixels);
        const QFont font = NDFontTextMeasurer::font(c.face);
        EXPECT_EQ(font.family(), QApplication::font().family());
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.weight(), c.weight);
    }
}

TEST(NDFontTextMeasurer, TitlesWrapAtAnyCharacterWithinTheWidth)
{
    const NDFontTextMeasurer measurer;
    const QFontMetricsF metrics(NDFontTextMeasurer::font(NDFieldFont::regular12));
    const double oneLine = metrics.height();

    const QSizeF line = measurer.sizeOfText(longTitle, NDFieldFont::regular12, 0, false);
    EXPECT_DOUBLE_EQ(line.width(), metrics.horizontalAdvance(longTitle));
    EXPECT_DOUBLE_EQ(line.height(), oneLine);
    EXPECT_DOUBLE_EQ(measurer.sizeOfText(longTitle, NDFieldFont::regular12, 50, false).width(), 50);

    // One word with no blank still wraps: at characters, not at words.
    const double width = 120;
    const QSizeF wrapped = measurer.sizeOfText(longTitle, NDFieldFont::regular12, width, true);
    const int lines = static_cast<int>(std::ceil(line.width() / width));
    EXPECT_LE(wrapped.width(), width);
    EXPECT_GE(wrapped.height(), lines * metrics.lineSpacing() - 1);
    EXPECT_LE(wrapped.height(), (lines + 1) * metrics.lineSpacing());

    EXPECT_DOUBLE_EQ(measurer.sizeOfText(QString(), NDFieldFont::regular12, width, true).height(), oneLine);
    EXPECT_DOUBLE_EQ(measurer.sizeOfText(QStringLiteral("ID"), NDFieldFont::regular12, width, true).height(),
                     oneLine);
    // Each face and width is its own measure.
    EXPECT_LT(measurer.sizeOfText(longTitle, NDFieldFont::light10, width, true).height(), wrapped.height());
    EXPECT_GT(measurer.sizeOfText(longTitle, NDFieldFont::regular12, width / 2, true).height(), wrapped.height());
}

TEST(NDFontTextMeasurer, KeptHeightsFollowAChangeOfTheApplicationFont)
{
    const ApplicationFont restore;
    const NDFontTextMeasurer measurer;
    const double before = measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height();
    EXPECT_EQ(measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height(), before);
    const double lineBefore = measurer.sizeOfText(longTitle, NDFieldFont::light10, 0, false).width();

    QFont wide = restore.saved;
    wide.setLetterSpacing(QFont::PercentageSpacing, 200);
    QApplication::setFont(wide);
    const double widened = measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height();
    EXPECT_GT(widened, before);
    EXPECT_EQ(widened, NDFontTextMeasurer().sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height());
    EXPECT_GT(measurer.sizeOfText(longTitle, NDFieldFont::light10, 0, false).width(), lineBefore);

    QApplication::setFont(restore.saved);
    EXPECT_EQ(measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height(), before);
    EXPECT_EQ(measurer.sizeOfText(longTitle, NDFieldFont::light10, 0, false).width(), lineBefore);
}
