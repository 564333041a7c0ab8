#include "MSPXml.h"

#include <gtest/gtest.h>

TEST(MSPXml, Smoke)
{
    const auto result = MSPXml::read("<Project xmlns=\"http://schemas.microsoft.com/project\"><Name>x</Name></Project>");
    ASSERT_TRUE(result.project) << result.message.toStdString();
    EXPECT_EQ(result.project->pName, QString("x"));
}
