/*
 * Checks how page margins typed as text reach the print copy, the working document and the
 * geometry of the print job. The model shows margins in metres while the settings and the job hold
 * points, so the tests convert with PointsPerMetre. Typed margins are clamped against the paper
 * and the opposite margin, and unreadable text is refused with a message. Damaged stored margins
 * are shown as the job uses them, without being rewritten.
 */
#include "PageMarginsModel.h"

#include "InMemoryDocument.h"

#include <gtest/gtest.h>

namespace {

using Side = PageMarginsModel::Side;
const QLocale metric(QLocale::English, QLocale::UnitedKingdom);
const QLocale imperial(QLocale::English, QLocale::UnitedStates);

class PageMarginsModelTest : public testing::Test {
protected:
    // Reads the settings of the copy, which therefore has to be declared before info, as members
    // are initialized in the order of their declaration.
    PageMarginsModelTest()
        : info(PrintInfo::fromSettings(copy.projectSettings()->printSettings()))
    {
    }

    const PrintSettings& copied() const { return copy.projectSettings()->printSettings(); }
    const PrintSettings& working() const { return main.projectSettings()->printSettings(); }

    InMemoryDocument copy;
    InMemoryDocument main;
    PrintInfo info;
};

TEST_F(PageMarginsModelTest, TheDefaultMarginsHoldInMetres)
{
    const PageMarginsModel page(&copy, &main, info, metric);
    // 54 points at 72 to the inch are 0.75 inch, or 0.01905 m; the 36 points at the sides are
    // 0.0127 m.
    EXPECT_NEAR(page.marge(Side::Top), 0.01905, 1e-12);
    EXPECT_NEAR(page.marge(Side::Bottom), 0.01905, 1e-12);
    EXPECT_NEAR(page.marge(Side::Left), 0.0127, 1e-12);
    EXPECT_NEAR(page.marge(Side::Right), 0.0127, 1e-12);
    EXPECT_EQ(page.stepperIncrement(), 0.005);
    // A quarter of an inch, where the metric step is 5 mm.
    EXPECT_NEAR(PageMarginsModel(&copy, &main, info, imperial).stepperIncrement(), 0.00635, 1e-6);
}

// Setting the left margin changes only the left margin: in the print copy,
// in the document the user works in, and in the job's geometry.
TEST_F(PageMarginsModelTest, AMarginGoesToTheCopyTheWorkingDocumentAndTheJob)
{
    PageMarginsModel page(&copy, &main, info, metric);
    // Taken by value, because working() returns a reference to settings that the next call
    // changes.
    const PrintSettings before = working();
    EXPECT_EQ(page.setMargeText(Side::Left, QStringLiteral("2,5 cm")), QString());

    // Comparing whole settings shows that no other field moved; the left margin becomes about
    // 70.87 points.
    PrintSettings expected = before;
    expected.nsLeftMargin = 0.025 * CVLengthFormatter::PointsPerMetre;
    EXPECT_EQ(copied(), expected);
    EXPECT_EQ(working(), expected);
    EXPECT_DOUBLE_EQ(info.leftMargin(), expected.nsLeftMargin);
    EXPECT_DOUBLE_EQ(info.rightMargin(), 36);
    EXPECT_EQ(page.margeText(Side::Left), QStringLiteral("2.5 cm"));
}

// Typed margins stay at 0 or more and leave 72 points of paper beside the
// opposite margin; a text that is no length changes nothing and says why.
TEST_F(PageMarginsModelTest, TypedMarginsAreClampedOrRefused)
{
    PageMarginsModel page(&copy, &main, info, metric);
    const double ppm = CVLengthFormatter::PointsPerMetre;
    const struct {
        const char* text;
        Side side;
        // No value means that the text must be refused.
        std::optional<double> points;
    } cases[] = {
        {"-5 cm", Side::Top, 0.0},
        {"1e400", Side::Top, 842 - 72 - 54},
        {"99999999999999999999999999999999 cm", Side::Left, 595 - 72 - 36},
        {"1 km", Side::Right, 595 - 72 - (595 - 72 - 36)},
        {"", Side::Bottom, std::nullopt},
        {"abc", Side::Bottom, std::nullopt},
    };
    // The rows share one page, so their order counts: the left margin goes to 595 - 72 - 36 = 487
    // points, which leaves the right one at most 595 - 72 - 487 = 36.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double was = page.marge(c.side);
        const QString error = page.setMargeText(c.side, QString::fromUtf8(c.text));
        if (!c.points) {
            EXPECT_FALSE(error.isEmpty());
            // A refused text leaves the margin exactly as it was.
            EXPECT_EQ(page.marge(c.side), was);
            continue;
        }
        EXPECT_TRUE(error.isEmpty());
        EXPECT_NEAR(page.marge(c.side) * ppm, *c.points, 1e-6);
        const QSizeF printable(info.paperSize().width() - info.leftMargin() - info.rightMargin(),
                               info.paperSize().height() - info.topMargin() - info.bottomMargin());
        // The small allowance covers rounding in the conversion between metres and points.
        EXPECT_GE(printable.width(), 72 - 1e-6);
        EXPECT_GE(printable.height(), 72 - 1e-6);
    }
    // Reads as infinite and is clamped. The top margin still stands at 716 points from the cases
    // above, so the bottom one ends at 842 - 72 - 716 = 54.
    EXPECT_EQ(page.setMargeText(Side::Bottom, QString(10000, QLatin1Char('9'))), QString());
    EXPECT_NEAR(info.paperSize().height() - info.topMargin() - info.bottomMargin(), 72, 1e-6);
    EXPECT_NEAR(page.maximumMarge(Side::Bottom) * ppm, 842 - 72 - info.topMargin(), 1e-6);
}

// Stored margins past the paper or below zero come out as the job has them;
// the documents keep them until the user sets a margin.
TEST_F(PageMarginsModelTest, DamagedStoredMarginsShowAsTheJobHasThemAndStayStored)
{
    PrintSettings damaged = PrintSettings::initWithDefault();
    damaged.nsLeftMargin = 5000;
    damaged.nsRightMargin = 5000;
    damaged.nsTopMargin = -20;
    copy.projectSettings()->setPrintSettings(damaged);
    // The fixture built info from the default settings, so it has to be rebuilt from the damaged
    // ones.
    info = PrintInfo::fromSettings(damaged);
    const PageMarginsModel page(&copy, &main, info, metric);
    const double ppm = CVLengthFormatter::PointsPerMetre;
    // Both side margins exceed the 595 points of paper, so the job shares what is left beside 72
    // points: 261.5 each.
    EXPECT_NEAR(page.marge(Side::Left) * ppm, (595 - 72) / 2.0, 1e-6);
    EXPECT_NEAR(page.marge(Side::Right) * ppm, (595 - 72) / 2.0, 1e-6);
    EXPECT_EQ(page.marge(Side::Top), 0.0);
    EXPECT_EQ(copied(), damaged);
    // Only the copy was given damaged settings, and creating and reading the model wrote nothing
    // to the working document.
    EXPECT_EQ(working(), PrintSettings::initWithDefault());
}

} // namespace
