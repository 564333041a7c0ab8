/*
 * Fixes time zone, locale, date helper and user folders, so that a test's result does not depend
 * on the machine. prepareProcess() sets the environment once; install() then adds a listener that,
 * at each test start, configures the dates and moves defaults and settings to a new temporary
 * folder. currentFolder() holds that folder, and the two path functions read it.
 */
#include "TestEnvironment.h"

#include "DateHelper.h"
#include "UserDefaults.h"

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& currentFolder()
{
    // Null until the first test starts; userFolder() then answers with a null string.
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// A fresh folder for the user's defaults and settings; the previous test's
// is removed once nothing points into it any more.
void useFreshUserFolder()
{
    auto folder = std::make_unique<QTemporaryDir>();
    // Without a valid folder the test is marked failed, and the paths stay as they were.
    if (!folder->isValid()) {
        ADD_FAILURE() << "no temporary folder for the test's user defaults";
        return;
    }
    UserDefaults::useFileForStandard(folder->filePath(QStringLiteral("defaults.ini")));
    const QString settings = folder->filePath(QStringLiteral("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
    currentFolder() = std::move(folder);
}

class PerTestSetUp : public ::testing::EmptyTestEventListener {
public:
    explicit PerTestSetUp(bool skipsFail)
        : m_skipsFail(skipsFail)
    {
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        TestEnvironment::configureDates();
        useFreshUserFolder();
    }
    // Runs before the printer hears of the end, so the test shows as failed.
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (m_skipsFail && test.result()->Skipped())
            ADD_FAILURE() << "skipped, but the shared sample files are here: it must run";
    }

    bool m_skipsFail;
};

} // namespace

namespace TestEnvironment {

void prepareProcess()
{
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ again.
    tzset();
    qputenv("LANG", "C.UTF-8");
    // LC_ALL would override LANG.
    qunsetenv("LC_ALL");
}

// GoogleTest's listener list takes ownership of the appended object.
void install(bool skipsFail)
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetUp(skipsFail));
}

void configureDates()
{
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
}

QString userDefaultsPath()
{
    return userFolder() + QStringLiteral("/defaults.ini");
}

QString userFolder()
{
    return currentFolder() ? currentFolder()->path() : QString();
}

} // namespace TestEnvironment
