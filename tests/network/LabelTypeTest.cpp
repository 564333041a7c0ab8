/*
 * Checks that both conversions from a raw number accept just their known range, 0 to 7 for label
 * types and 0 to 3 for connect types, and give nothing outside it.
 */
#include "LabelNetworkInfoViewLabelType.h"
#include "NetworkDiagramConnect.h"

#include <gtest/gtest.h>

TEST(NetworkRawValuesTest, OnlyTheKnownRawValuesConvert)
{
    for (int raw = -1; raw <= 9; ++raw) {
        const auto label = labelNetworkInfoViewLabelTypeFromRaw(raw);
        EXPECT_EQ(label.has_value(), raw >= 0 && raw <= 7) << raw;
        if (label) {
            EXPECT_EQ(static_cast<int>(*label), raw);
        }
        const auto line = NetworkDiagramConnect::connectTypeFromRaw(raw);
        EXPECT_EQ(line.has_value(), raw >= 0 && raw <= 3) << raw;
        if (line) {
            EXPECT_EQ(static_cast<int>(*line), raw);
        }
    }
}
