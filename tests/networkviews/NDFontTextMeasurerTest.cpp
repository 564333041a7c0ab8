/*
 * Compares the text sizes given by NDFontTextMeasurer with those of Qt's QFontMetricsF for the
 * same font. The faces come from the application font, so the tests need a running QApplication,
 * and one of them changes that font while a measurer is in use. Sizes may be kept between calls,
 * which is why the same question is asked again, after other questions and of a fresh measurer.
 * Most comparisons against the metrics are exact, since the box layout is built from these
 * numbers.
 */
#include "NDFontTextMeasurer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Restores the application font however the test ends.
struct ApplicationFont {
    // Taken when the object is made, so it has to be declared before a test's first setFont.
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

    // Width 0 sets no limit, so the answer is the full advance; the same line asked with 50 below
    // is cut to 50 wide.
    const QSizeF line = measurer.sizeOfText(longTitle, NDFieldFont::regular12, 0, false);
    EXPECT_DOUBLE_EQ(line.width(), metrics.horizontalAdvance(longTitle));
    EXPECT_DOUBLE_EQ(line.height(), oneLine);
    EXPECT_DOUBLE_EQ(measurer.sizeOfText(longTitle, NDFieldFont::regular12, 50, false).width(), 50);

    // One word with no blank still wraps: at characters, not at words.
    const double width = 120;
    const QSizeF wrapped = measurer.sizeOfText(longTitle, NDFieldFont::regular12, width, true);
    // The fewest lines that can hold the text: an advance of 430 at width 120 gives ceil(3.58) =
    // 4. Characters do not fill each line exactly, so one line more is allowed, and the height
    // lies between about four and five line spacings.
    const int lines = static_cast<int>(std::ceil(line.width() / width));
    EXPECT_LE(wrapped.width(), width);
    EXPECT_GE(wrapped.height(), lines * metrics.lineSpacing() - 1);
    EXPECT_LE(wrapped.height(), (lines + 1) * metrics.lineSpacing());

    // An empty text is still one line high rather than 0, as a short one is.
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

    const quint64 generation = measurer.generation();
    QFont wide = restore.saved;
    // At 200 percent each character is followed by extra space as wide as itself, so the text
    // becomes about twice as long and needs more lines at width 120.
    wide.setLetterSpacing(QFont::PercentageSpacing, 200);
    QApplication::setFont(wide);
    // Grids laid out with the old sizes are told to lay out again.
    EXPECT_NE(measurer.generation(), generation);
    const double widened = measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height();
    EXPECT_GT(widened, before);
    // A new measurer has nothing kept from the former font, so equality with it shows that the old
    // one measured afresh.
    EXPECT_EQ(widened, NDFontTextMeasurer().sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height());
    EXPECT_GT(measurer.sizeOfText(longTitle, NDFieldFont::light10, 0, false).width(), lineBefore);

    QApplication::setFont(restore.saved);
    EXPECT_EQ(measurer.sizeOfText(longTitle, NDFieldFont::regular12, 120, true).height(), before);
    EXPECT_EQ(measurer.sizeOfText(longTitle, NDFieldFont::light10, 0, false).width(), lineBefore);
}

// Titles are wrapped without the font metrics' bounding box when they are
// plain: the sizes must be the box's to the last bit, whatever the text.
TEST(NDFontTextMeasurer, WrappedSizesAreTheFontMetricsBoundingBoxes)
{
    const NDFontTextMeasurer measurer;
    // Kerned pairs and ligatures make a run's width differ from its characters added up; tabs,
    // line breaks, right-to-left scripts, combining marks and surrogate pairs cannot be measured
    // one code unit at a time. Each must still agree exactly.
    const QString texts[] = {
        QStringLiteral("Task"),
        longTitle,
        QStringLiteral("Task 17: check and hand over part 3 of phase 1"),
        QStringLiteral("Lay    the   slab   "),
        QStringLiteral("   leading blanks and a trailing one "),
        QStringLiteral("fiffl ffi office waffle AVAVAV To Ta Wa"),
        QStringLiteral("Ünterführung Überprüfung – “quoted” … ©"),
        QStringLiteral("混凝土浇筑和养护工作在北侧桥台完成"),
        QStringLiteral("Emoji 🚧 and a combining e\u0301 accent"),
        QStringLiteral("Line one\nline two"),
        QStringLiteral("Tab\tseparated\rcarriage"),
        QStringLiteral("עבודות בטון Concrete works"),
        QStringLiteral("Concrete works عمل خرساني"),
        QStringLiteral("Adlam \U0001E900\U0001E901\U0001E902 and Phoenician \U00010900\U00010901 letters"),
        QString(150, QLatin1Char('w')),
        QStringLiteral("a"),
    };
    for (const NDFieldFont face : {NDFieldFont::regular12, NDFieldFont::light10}) {
        const QFontMetricsF metrics(NDFontTextMeasurer::font(face));
        for (const QString& text : texts) {
            // Width 1.0 is narrower than a letter, so lines hold only what cannot be split
            // further; 1000 leaves the short texts on one line, and the fractions would show up
            // rounding to whole pixels.
            for (const double width : {1.0, 33.5, 120.0, 170.0, 186.25, 1000.0}) {
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
                const QRectF box = metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<int>::max() / 2.0),
                                                        Qt::TextWrapAnywhere, text);
                const QSizeF size = measurer.sizeOfText(text, face, width, true);
                // A character wider than the limit makes the box wider than asked, so the expected
                // width is capped: a box 9 wide at width 1.0 gives 1.0. The height is never less
                // than one line.
                EXPECT_EQ(size.width(), std::min(box.width(), width));
                EXPECT_EQ(size.height(), std::max(box.height(), metrics.height()));
                // Asked from the wrapped layout, the answer is still the one
                // line's.
                EXPECT_EQ(measurer.overflows(text, face, width),
                          metrics.horizontalAdvance(text) > width + NDTextMeasurer::overflowMargin);
            }
        }
    }
    // Asked with no room, the one-line answer must not be spoilt for later.
    const NDFontTextMeasurer fresh;
    const QString text = QStringLiteral("Pour the slab and let it cure");
    EXPECT_TRUE(fresh.overflows(text, NDFieldFont::regular12, -1));
    EXPECT_TRUE(fresh.overflows(text, NDFieldFont::regular12, 0));
    const QFontMetricsF metrics(NDFontTextMeasurer::font(NDFieldFont::regular12));
    // Here 0 means no limit, while overflows takes 0 as no room: both ask about one text at width
    // 0, so a kept answer to the one must not serve the other.
    EXPECT_EQ(fresh.sizeOfText(text, NDFieldFont::regular12, 0, false),
              QSizeF(metrics.horizontalAdvance(text), metrics.height()));
}
