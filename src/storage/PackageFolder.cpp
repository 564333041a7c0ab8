#include "PackageFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

PackageFolder::FailureInjection& failureInjection()
{
    static PackageFolder::FailureInjection injection;
    return injection;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Flushes the file's bytes to the disk before the package is swapped in, so
// a crash right after the swap finds complete files.
bool syncFile(QFile& file)
{
    return ::fsync(file.handle()) == 0;
}

bool writeMember(const QString& folder, const QString& relativePath, const PackageMember& member, QString* error)
{
    QFile file;
    if (!PackageFolder::openFile(folder, relativePath, &file, error))
        return false;
    if (file.write(member.contents) != member.contents.size()) {
        *error = QStringLiteral("“%1” could not be written: %2").arg(relativePath, file.errorString());
        return false;
    }
    return PackageFolder::closeFile(file, relativePath, member.date, error);
}

// Swaps two paths in one step where the file system can (Linux 3.15+);
// elsewhere the old one is moved aside first, so at every moment one of
// the two complete packages is on disk.
bool exchange(const QString& fresh, const QString& target, QString* error)
{
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(target);
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = QStringLiteral("The saved document could not replace the old one: %1").arg(systemError());
        return false;
    }
#endif
    const QByteArray aside = QFile::encodeName(fresh + QStringLiteral(".old"));
    if (std::rename(to.constData(), aside.constData()) != 0) {
        *error = QStringLiteral("The old document could not be moved aside: %1").arg(systemError());
        return false;
    }
    if (std::rename(from.constData(), to.constData()) != 0) {
        *error = QStringLiteral("The saved document could not replace the old one: %1").arg(systemError());
        std::rename(aside.constData(), to.constData());
        return false;
    }
    // The old package is removed by the caller under the fresh name.
    return std::rename(aside.constData(), from.constData()) == 0;
}

// Removes a package put aside by a save. A package reached through a
// symbolic link is swapped out as the link itself: only the link goes, since
// removing recursively would empty the folder it points to.
void removePackage(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

// What saves of this package that were killed half-way left beside it.
void removeLeftovers(const QString& folder, const QString& name)
{
    const QStringList stale = QDir(folder).entryList({QStringLiteral(".%1.saving-*").arg(name)},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : stale)
        removePackage(folder + QLatin1Char('/') + entry);
}

} // namespace

void PackageFolder::setFailureInjection(FailureInjection injection)
{
    failureInjection() = std::move(injection);
}

bool PackageFolder::eachFile(const QString& path, const FileVisit& visit)
{
    const QDir root(path);
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link could point anywhere on the disk; a package holds none.
        if (info.isSymLink() || !info.isFile())
            continue;
        if (!visit(info, root.relativeFilePath(info.filePath())))
            return false;
    }
    return true;
}

bool PackageFolder::read(const QString& path, PackageMembers* members, QString* error)
{
    members->clear();
    qint64 total = 0;
    return eachFile(path, [&](const QFileInfo& info, const QString& relative) {
        total += info.size();
        if (total > MaxTotalBytes) {
            *error = QStringLiteral("The document “%1” is larger than a document may be.").arg(path);
            return false;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("“%1” could not be read: %2").arg(info.filePath(), file.errorString());
            return false;
        }
        PackageMember member;
        member.contents = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("“%1” could not be read: %2").arg(info.filePath(), file.errorString());
            return false;
        }
        // Saving writes every file anew and keeps its date as the
        // modification time, so that is the date that survives saves.
        member.date = info.lastModified();
        members->insert(relative, member);
        return true;
    });
}

bool PackageFolder::openFile(const QString& folder, const QString& relativePath, QFile* file, QString* error)
{
    if (const FailureInjection& inject = failureInjection()) {
        const QString reason = inject(relativePath);
        if (!reason.isEmpty()) {
            *error = QStringLiteral("“%1” could not be written: %2").arg(relativePath, reason);
            return false;
        }
    }
    const QString path = folder + QLatin1Char('/') + relativePath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("The folder of “%1” could not be made.").arg(relativePath);
        return false;
    }
    file->setFileName(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("“%1” could not be written: %2").arg(relativePath, file->errorString());
        return false;
    }
    return true;
}

bool PackageFolder::closeFile(QFile& file, const QString& relativePath, const QDateTime& date, QString* error)
{
    if (!file.flush() || !syncFile(file)) {
        *error = QStringLiteral("“%1” could not be written: %2").arg(relativePath, file.errorString());
        return false;
    }
    if (date.isValid())
        file.setFileTime(date, QFileDevice::FileModificationTime);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("“%1” could not be written: %2").arg(relativePath, file.errorString());
        return false;
    }
    return true;
}

QString PackageFolder::freshFolderBeside(const QString& path, QString* error)
{
    const QFileInfo target(path);
    const QFileInfo parent(target.absolutePath());
    if (!parent.exists() || !parent.isDir()) {
        *error = QStringLiteral("The folder “%1” does not exist.").arg(parent.filePath());
        return {};
    }
    if (target.exists() && !target.isDir()) {
        *error = QStringLiteral("“%1” is a file, not a document package; it was left as it is.").arg(path);
        return {};
    }
    // A save that was killed may have left its folder behind; a fresh name
    // never meets it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString candidate = QStringLiteral("%1/.%2.saving-%3")
                                .arg(parent.filePath(), target.fileName())
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate) && QDir().mkdir(candidate))
            return candidate;
    }
    *error = QStringLiteral("The document could not be saved in “%1”: the folder cannot be written to.")
                 .arg(parent.filePath());
    return {};
}

bool PackageFolder::moveIntoPlace(const QString& fresh, const QString& path, QString* error)
{
    const QFileInfo target(path);
    if (target.exists()) {
        if (!exchange(fresh, path, error)) {
            removePackage(fresh);
            return false;
        }
        // `fresh` now holds the old package, or the link that stood for it.
        removePackage(fresh);
        removeLeftovers(target.absolutePath(), target.fileName());
        return true;
    }
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("The document could not be saved as “%1”: %2").arg(path, systemError());
        removePackage(fresh);
        return false;
    }
    removeLeftovers(target.absolutePath(), target.fileName());
    return true;
}

bool PackageFolder::write(const QString& linkOrPath, const PackageMembers& members, QString* error)
{
    // A package reached through a symbolic link is saved where the link
    // points, so the link and the user's folders stay as they were.
    const QFileInfo given(linkOrPath);
    const QString resolved = given.isSymLink() ? given.canonicalFilePath() : QString();
    const QString& path = resolved.isEmpty() ? linkOrPath : resolved;
    const QString fresh = freshFolderBeside(path, error);
    if (fresh.isEmpty())
        return false;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (!writeMember(fresh, it.key(), it.value(), error)) {
            QDir(fresh).removeRecursively();
            return false;
        }
    }
    return moveIntoPlace(fresh, path, error);
}
