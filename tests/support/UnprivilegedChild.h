#pragma once

#include <QString>

#include <functional>

// Permission checks do not bind the superuser, and the tests often run as
// root. A case that needs a folder to refuse writing runs its steps in a
// forked child that, under root, first becomes the user "nobody". The child
// does no event-loop work and leaves with _exit, so nothing of the parent's
// Qt state is torn down twice.
namespace UnprivilegedChild {

struct Outcome {
    // Why the steps could not run as a user bound by permissions; the test
    // skips with it.
    QString notRun;
    // The steps' answer: empty when all went as the test expects, otherwise
    // what did not.
    QString failure;
};

// Gives `path` to the user the child runs as (nothing to do for any other
// user than root) and lets every user pass through its parent folders up to
// the temporary folder it lives in. False when that cannot be done (a
// superuser without the right to change owners), and the test skips.
bool handOver(const QString& path);

// Runs `steps` in the child and waits for it.
Outcome run(const std::function<QString()>& steps);

} // namespace UnprivilegedChild
