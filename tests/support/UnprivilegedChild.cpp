/*
 * Runs a test's steps in a forked process that permission checks bind, and brings their answer
 * back through a pipe. handOver() comes first, while the caller may still change owners and modes;
 * run() then forks, gives up root in the child if it had it, and sends the answer as UTF-8. The
 * exit status tells a failed drop (77) from a failed write (1).
 */
#include "UnprivilegedChild.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace UnprivilegedChild {

namespace {

constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// Exit codes of the child besides 0 (the steps ran).
constexpr int CannotDrop = 77;

// write() may take only part of the bytes or be interrupted, so this goes on from `done` until all
// are out.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool handOver(const QString& path)
{
    if (::geteuid() != 0)
        return true;
    if (::chown(QFile::encodeName(path).constData(), NobodyUser, NobodyGroup) != 0)
        return false;
    // The temporary folders are private to their owner; open them for
    // passing through, no further up than the system's temporary folder.
    const QString top = QFileInfo(QDir::tempPath()).canonicalFilePath();
    QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The added slash keeps a neighbour such as /tmpfoo from counting as inside /tmp.
    while (!folder.isEmpty() && folder != top && folder.startsWith(top + u'/')) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(folder);
        // Adds only the search bits: 0700 becomes 0711, which lets others pass through but not
        // list the folder.
        if (::stat(name.constData(), &info) != 0 || ::chmod(name.constData(), (info.st_mode & 07777) | 0111) != 0)
            return false;
        folder = QFileInfo(folder).absolutePath();
    }
    return true;
}

Outcome run(const std::function<QString()>& steps)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {QStringLiteral("no pipe to the child"), {}};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {QStringLiteral("fork is not possible here"), {}};
    }
    if (child == 0) {
        ::close(channel[0]);
        // The groups go first, because after setuid() the right to change them is gone. The last
        // setuid(0) has to fail, which shows that root cannot be regained.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0
                || ::setuid(0) == 0))
            ::_exit(CannotDrop);
        const bool written = writeAll(channel[1], steps().toUtf8());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    // Ends when the child's write end closes, which needs the parent's own copy closed above.
    // Reading comes before waitpid(), or a child whose answer overfills the pipe would block for
    // ever.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDrop)
        return {QStringLiteral("the superuser cannot become the user nobody here"), {}};
    if (!WIFEXITED(status))
        return {{}, QStringLiteral("the child ended by signal %1").arg(WIFSIGNALED(status) ? WTERMSIG(status) : -1)};
    if (WEXITSTATUS(status) != 0)
        return {{}, QStringLiteral("the child exited with %1").arg(WEXITSTATUS(status))};
    return {{}, QString::fromUtf8(answer)};
}

} // namespace UnprivilegedChild
