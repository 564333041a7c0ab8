#include "PrintContentModel.h"

#include "InMemoryDocument.h"
#include "PrintOrginizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A4 with the default margins: 523 x 734 printable points.
class PrintContentModelTest : public testing::Test {
protected:
    PrintContentModelTest()
        : info(PrintInfo::fromSettings(copy.projectSettings()->printSettings()))
    {
    }

    void expectScale(const PrintContentModel& page, double scale) const
    {
        EXPECT_NEAR(page.contentScale(), scale, 1e-9);
        EXPECT_NEAR(copy.projectSettings()->printSettings().nsScalingFactor, scale, 1e-9);
        EXPECT_NEAR(main.projectSettings()->printSettings().nsScalingFactor, scale, 1e-9);
        EXPECT_NEAR(info.scalingFactor(), scale, 1e-9);
    }

    InMemoryDocument copy;
    InMemoryDocument main;
    PrintInfo info;
};

// Typing 3 pages across a content 4.5 pages wide gives 3 / 4.5 - 0.02 and
// shows 3 across, the pages down following from that scale.
TEST_F(PrintContentModelTest, PagesAcrossSetTheScaleThatFillsThem)
{
    PrintContentModel page(&copy, &main, info);
    page.setContentFrame(QRectF(0, 0, 4.5 * 523, 2.5 * 734));
    EXPECT_EQ(page.contentWidth(), 5);
    EXPECT_EQ(page.contentHeight(), 3);
    page.setContentWidth(3);
    expectScale(page, 3 / 4.5 - 0.02);
    EXPECT_EQ(page.contentWidth(), 3);
    EXPECT_EQ(page.contentHeight(), 2);
    EXPECT_EQ(page.totalPages(), 6);
    EXPECT_EQ(page.widthStepperMaximum(), 45);
    EXPECT_EQ(page.heightStepperMaximum(), 25);
}

// Counts the scale cannot give end at its limits: more pages than scale 10
// fills stop at 10, a count of 0 gives the smallest scale, as the field's
// limits would. An empty content keeps the scale.
TEST_F(PrintContentModelTest, CountsBeyondTheScalesLimitsAndEmptyContents)
{
    PrintContentModel page(&copy, &main, info);
    page.setContentFrame(QRectF(0, 0, 1046, 734));
    page.setContentWidth(500);
    expectScale(page, 10);
    EXPECT_EQ(page.contentWidth(), 20);

    page.setContentHeight(0);
    expectScale(page, 0.01);
    EXPECT_EQ(page.contentWidth(), 1);
    EXPECT_EQ(page.contentHeight(), 1);

    page.setContentScale(0.8);
    page.setContentFrame(QRectF());
    page.setContentWidth(3);
    page.setContentHeight(0);
    expectScale(page, 0.8);
    EXPECT_EQ(page.contentWidth(), 1);
    EXPECT_EQ(page.contentHeight(), 1);
    EXPECT_EQ(page.widthStepperMaximum(), 0);
}

// A stored scale of 0, one past the limits or one that is no number shows
// 1.0, the scale the job prints it at, and stays stored until the user
// chooses one; a typed one is clamped and stored.
TEST_F(PrintContentModelTest, StoredScalesTheJobCannotUseShowAsOneTypedOnesAreClamped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double stored;
        std::optional<double> typed;
        double shown;
    } cases[] = {
        {"stored zero", 0.0, std::nullopt, 1.0},
        {"stored negative", -3.0, std::nullopt, 1.0},
        {"stored past ten", 50.0, std::nullopt, 1.0},
        {"stored not a number", nan, std::nullopt, 1.0},
        {"stored infinite", inf, std::nullopt, 1.0},
        {"stored and kept", 0.75, std::nullopt, 0.75},
        {"typed past ten", 0.75, 50.0, 10.0},
        {"typed zero", 0.75, 0.0, 0.01},
        {"typed not a number", 0.75, nan, 1.0},
        {"typed infinite", 0.75, -inf, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings settings = PrintSettings::initWithDefault();
        settings.nsScalingFactor = c.stored;
        copy.projectSettings()->setPrintSettings(settings);
        PrintContentModel page(&copy, &main, info);
        page.setContentFrame(QRectF(0, 0, 1000, 1000));
        if (c.typed) {
            page.setContentScale(*c.typed);
            expectScale(page, c.shown);
        } else {
            EXPECT_NEAR(page.contentScale(), c.shown, 1e-9);
            EXPECT_NEAR(info.scalingFactor(), c.shown, 1e-9);
            const double stored = copy.projectSettings()->printSettings().nsScalingFactor;
            EXPECT_TRUE(stored == c.stored || (std::isnan(stored) && std::isnan(c.stored))) << stored;
            EXPECT_EQ(main.projectSettings()->printSettings(), PrintSettings::initWithDefault());
        }
        EXPECT_EQ(page.contentWidth(), PrintOrginizer::columnsFromRect(info, page.contentFrame(), c.shown));
    }
}

} // namespace
