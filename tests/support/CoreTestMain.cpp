/*
 * Runs the registered GoogleTest cases under a QCoreApplication, with time zone and locale set
 * before it exists.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::prepareProcess();
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestEnvironment::install(CORVANE_SKIPS_FAIL != 0);
    return RUN_ALL_TESTS();
}
