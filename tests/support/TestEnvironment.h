#pragma once

#include <QString>

// The surroundings every test runs in, whichever program and however it is
// started (by ctest or by hand): Berlin time, the C locale for the process,
// and for each test the date helper in Berlin time and British English with
// weeks from Monday, and user defaults and settings in a fresh temporary
// folder, so that no test reads or writes the user's own.
namespace TestEnvironment {

// Before the application object: the process's time zone and locale.
void prepareProcess();

// After GoogleTest read its arguments: the per-test set-up above. With
// `skipsFail` (the programs that read the shared sample files, where the
// build found them) a test that skips fails instead: there the samples must
// be read.
void install(bool skipsFail);

// The date helper as each test starts with it; for a test that changed it
// and goes on after.
void configureDates();

// The current test's user-defaults file and its own temporary folder (for
// other files of the test's user, such as settings).
QString userDefaultsPath();
QString userFolder();

} // namespace TestEnvironment
