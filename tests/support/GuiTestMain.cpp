/*
 * Runs the registered GoogleTest cases under a QApplication, without a display unless
 * QT_QPA_PLATFORM already names a platform plugin.
 */
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestEnvironment::install(CORVANE_SKIPS_FAIL != 0);
    return RUN_ALL_TESTS();
}
