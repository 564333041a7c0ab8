/*
 * Checks titles before they are stored and renames the document package on disk to match a project
 * title. The checks answer with a translated reason, or nothing when the title passes. The rename
 * runs the project title check first, touches the disk only after it passes, and reports success,
 * failure or no change through one result.
 */
#include "TitleRules.h"

#include "FieldReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace TitleRules {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TitleRules", text);
}

// Goes by Unicode category, which covers tab, line breaks, NUL and delete.
bool hasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> titleError(const QString& title)
{
    if (title.isEmpty())
        return tr("A title cannot be empty.");
    // The size counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (title.size() > InspectorFields::MaxTitleLength)
        return tr("A title has at most %1 characters.").arg(InspectorFields::MaxTitleLength);
    if (hasControlCharacter(title))
        return tr("A title cannot hold control characters.");
    return std::nullopt;
}

std::optional<QString> projectTitleError(const QString& title, const QString& extension)
{
    if (title.isEmpty())
        return tr("The project title cannot be empty.");
    if (title.contains(QLatin1Char('/')))
        return tr("The project title cannot hold \"/\".");
    if (title.contains(QChar(u'\0')) || hasControlCharacter(title))
        return tr("The project title cannot hold control characters.");
    if (title.startsWith(QLatin1Char('.')))
        return tr("The project title cannot begin with \".\".");
    const QString name = extension.isEmpty() ? title : title + QLatin1Char('.') + extension;
    // The limit applies to encoded bytes with the extension included: 130 letters of two bytes
    // each make 260 and are refused.
    if (QFile::encodeName(name).size() > 255)
        return tr("The project title is too long for a file name.");
    return std::nullopt;
}

RenameResult renamePackage(const QString& packagePath, const QString& title, const QString& extension)
{
    RenameResult result;
    result.path = packagePath;
    if (const std::optional<QString> error = projectTitleError(title, extension)) {
        result.error = *error;
        return result;
    }
    const QFileInfo package(packagePath);
    const QString target = package.absoluteDir().filePath(extension.isEmpty() ? title : title + QLatin1Char('.') + extension);
    // An unchanged name returns with `renamed` false and an empty `error`, so callers must not
    // take false alone for a failure.
    if (target == package.absoluteFilePath())
        return result;
    // One call that refuses an existing target, so no other program can
    // slip a file in between a check and the move.
    const QByteArray from = QFile::encodeName(package.absoluteFilePath());
    const QByteArray to = QFile::encodeName(target);
    int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
        // A file system without that call: check, then move.
        if (QFileInfo::exists(target)) {
            // `moved` is still nonzero here, so setting errno sends this case through the same
            // message as a refused move.
            errno = EEXIST;
        } else {
            // A plain rename can replace an existing file, which is why the existence check comes
            // first.
            moved = std::rename(from.constData(), to.constData());
        }
    }
    if (moved != 0) {
        // Saved at once, because the translation and string calls below may change errno.
        const int code = errno;
        result.error = code == EEXIST ? tr("A file named \"%1\" exists already.").arg(QFileInfo(target).fileName())
                                      : tr("The package could not be renamed: %1").arg(QString::fromLocal8Bit(std::strerror(code)));
        return result;
    }
    result.renamed = true;
    result.path = target;
    return result;
}

} // namespace TitleRules
