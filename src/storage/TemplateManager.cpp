/*
 * Keeps the user's document templates as packages in one folder: lists, opens, saves, renames,
 * copies and trashes them. The folder is the only state of the list, so each call looks at the
 * disk again and nothing has to be kept in step. Most methods take a bare name, pass it through
 * checkedName and turn it into a path with templatePath; allTemplates and openTemplate deal in
 * file names with the extension. Renaming and copying announce themselves through the notification
 * centre so that lists can reload.
 */
#include "TemplateManager.h"

#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "WorkWithFileSystem.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

TemplateManager::TemplateManager()
    : TemplateManager(defaultTemplateDirectory())
{
}

TemplateManager::TemplateManager(const QString& templateDirectory)
    : m_directory(templateDirectory)
{
    // Making a manager writes to the disk: the built-in templates are unpacked each time. The
    // manager exists even when that fails.
    copyCustomTemplate();
}

QString TemplateManager::defaultTemplateDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corvane X/Template");
}

// Makes the folder if need be before handing out its path, so a caller can go straight there.
QString TemplateManager::urlTemplateDirectory() const
{
    QDir().mkpath(m_directory);
    return m_directory;
}

QStringList TemplateManager::allDefaultTemplates()
{
    // Each name serves three times: as the shipped archive's name among the resources, as the
    // package name in the folder, and as the place in the list, which follows this order.
    return {QStringLiteral("Cycle Six Sigma"), QStringLiteral("Software Development")};
}

bool TemplateManager::isDefaultTemplate(const QString& name)
{
    return allDefaultTemplates().contains(name);
}

// Puts the path together without looking at the name. A name with a folder part would lead out of
// the folder, which is why names from outside go through checkedName first.
QString TemplateManager::templatePath(const QString& name) const
{
    return m_directory + QLatin1Char('/') + name + QLatin1Char('.') + CVDocument::mainExtension();
}

bool TemplateManager::ensureDirectory(QString* error) const
{
    if (QDir().mkpath(m_directory))
        return true;
    if (error)
        *error = QStringLiteral("The template folder “%1” could not be made.").arg(m_directory);
    return false;
}

// An empty text from the name check means the name can be used. The error pointer is written
// without a test, so callers must pass a real string.
bool TemplateManager::checkedName(const QString& name, QString* error) const
{
    const QString problem = WorkWithFileSystem::fileNameProblem(name, CVDocument::mainExtension());
    if (problem.isEmpty())
        return true;
    *error = problem;
    return false;
}

// Returns false if even one template failed, but goes on to the next after a failure, so one bad
// archive does not keep the other from being unpacked.
bool TemplateManager::copyCustomTemplate(QString* error)
{
    QString reason;
    if (!ensureDirectory(&reason)) {
        if (error)
            *error = reason;
        return false;
    }
    bool ok = true;
    for (const QString& name : allDefaultTemplates()) {
        // The shipped files replace those of the same path, so a built-in
        // template the user changed is the shipped one again and one that
        // was deleted comes back; files the user added to it stay.
        // minizip reads files, not resources: the archive passes through a
        // temporary copy.
        QTemporaryDir scratch;
        // The copy has the same name in each round. That works because each round has its own
        // scratch folder; QFile::copy does not overwrite a file that exists.
        const QString archive = scratch.filePath(QStringLiteral("template.cvpz"));
        // The steps depend on each other and stop at the first that fails: a scratch folder, the
        // archive in it, then the unpacking over the template.
        if (!scratch.isValid() ||
            !QFile::copy(QStringLiteral(":/templates/%1.cvpz").arg(name), archive) ||
            !ZipArchive::extractOver(archive, templatePath(name), &reason)) {
            ok = false;
            if (error)
                *error = reason.isEmpty() ? QStringLiteral("The template “%1” could not be unpacked.").arg(name) : reason;
        }
    }
    return ok;
}

QStringList TemplateManager::allTemplates() const
{
    // The built-in templates come first, in their own order, then the
    // user's by name.
    QStringList names;
    // A template is a folder, so plain files are left out even if they have the right extension.
    const QFileInfoList entries =
        QDir(m_directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::LocaleAware);
    for (const QFileInfo& entry : entries) {
        // The complete base name drops only the last extension, so dots within a name survive: a
        // package called "Plan 1.2" is compared as "Plan 1.2" and not as "Plan 1". Built-in ones
        // are skipped here as they are added below.
        if (entry.suffix() == CVDocument::mainExtension() && !isDefaultTemplate(entry.completeBaseName()))
            names.append(entry.fileName());
    }
    QStringList builtIn;
    for (const QString& name : allDefaultTemplates()) {
        // A built-in template is listed only if its folder is there, as unpacking it may have
        // failed.
        if (QFileInfo(templatePath(name)).isDir())
            builtIn.append(QFileInfo(templatePath(name)).fileName());
    }
    return builtIn + names;
}

std::unique_ptr<CVDocument> TemplateManager::openTemplate(const QString& fileName, QString* error) const
{
    // A bare file name of a package in the folder: a folder part or another
    // extension would open something that is not one of the templates.
    const QFileInfo file(fileName);
    // "sub/Plan" with the right extension fails the first test, since its file name is only the
    // part after the slash.
    if (file.fileName() != fileName || file.suffix() != CVDocument::mainExtension()) {
        *error = QStringLiteral("“%1” is not the file name of a template.").arg(fileName);
        return nullptr;
    }
    if (!checkedName(file.completeBaseName(), error))
        return nullptr;
    return CVDocument::initWithTemplate(m_directory + QLatin1Char('/') + fileName, error);
}

bool TemplateManager::hasTemplate(const QString& name) const
{
    // An empty name would otherwise ask for an entry made of just a dot and the extension.
    return !name.isEmpty() && QFileInfo::exists(templatePath(name));
}

bool TemplateManager::saveTemplate(CVDocument& document, const QString& name, QString* error, bool replace) const
{
    if (!checkedName(name, error) || !ensureDirectory(error))
        return false;
    const QString target = templatePath(name);
    // A document with a file is copied, and a copy never goes over a template.
    if (QFileInfo::exists(target) && (!replace || !document.fileURL().isEmpty())) {
        *error = QStringLiteral("A template named “%1” exists already; choose another name.").arg(name);
        return false;
    }
    if (document.fileURL().isEmpty())
        return document.saveAs(target, error);
    // A document with a file gives its package as last saved; unsaved
    // changes stay in the window and go into the template with its next save.
    PackageMembers members;
    // The package is read in full before anything is written, so a failed read leaves no half-made
    // template.
    if (!PackageFolder::read(document.fileURL(), &members, error) || !PackageFolder::write(target, members, error))
        return false;
    document.setFileURL(target);
    return true;
}

bool TemplateManager::renameTemplate(const QString& name, const QString& newName, QString* error) const
{
    if (!checkedName(name, error) || !checkedName(newName, error))
        return false;
    // From here failures are collected in a flag, not returned at once, so that the notification
    // below is reached. Names refused above return without one, as nothing was tried.
    bool ok = true;
    if (!QFileInfo::exists(templatePath(name))) {
        *error = QStringLiteral("There is no template named “%1”.").arg(name);
        ok = false;
    }
    // Renaming a template to the name it already has ends here as well, since that package exists.
    if (ok && QFileInfo::exists(templatePath(newName))) {
        *error = QStringLiteral("A template named “%1” exists already.").arg(newName);
        ok = false;
    }
    if (ok && !QDir().rename(templatePath(name), templatePath(newName))) {
        *error = QStringLiteral("The template “%1” could not be renamed.").arg(name);
        ok = false;
    }
    // The list is reloaded after every rename that was tried, failed or not.
    NotificationCenter::defaultCenter().postWithoutPayload(Notifications::TemplateChange);
    return ok;
}

bool TemplateManager::copyTemplate(const QString& name, const QString& newName, QString* usedName,
                                   QString* error) const
{
    if (!checkedName(name, error) || !checkedName(newName, error))
        return false;
    PackageMembers members;
    if (!QFileInfo(templatePath(name)).isDir()) {
        *error = QStringLiteral("There is no template named “%1”.").arg(name);
        return false;
    }
    if (!PackageFolder::read(templatePath(name), &members, error))
        return false;
    QString candidate = newName;
    // Asks for a further name until one is free, so a copy never lands on a template that exists.
    while (QFileInfo::exists(templatePath(candidate)))
        candidate = WorkWithFileSystem::newNameToFile(candidate);
    // The name is checked a second time because the loop may have changed it since the first
    // check.
    if (!checkedName(candidate, error) || !PackageFolder::write(templatePath(candidate), members, error))
        return false;
    // Set only once the package is written, so after a failure the caller's string is as it was.
    if (usedName)
        *usedName = candidate;
    NotificationCenter::defaultCenter().postWithoutPayload(Notifications::TemplateChange);
    return true;
}

bool TemplateManager::moveToTrashTemplate(const QString& name, QString* error) const
{
    if (!checkedName(name, error))
        return false;
    if (!QFileInfo::exists(templatePath(name))) {
        *error = QStringLiteral("There is no template named “%1”.").arg(name);
        return false;
    }
    // With a trash folder of its own the manager moves the package there by renaming; otherwise
    // the system's trash takes it.
    if (!m_trashDirectory.isEmpty()) {
        const QString target = m_trashDirectory + QLatin1Char('/') + QFileInfo(templatePath(name)).fileName();
        // Refused before the move, so an earlier template of that name in the trash is not lost.
        if (QFileInfo::exists(target)) {
            *error = QStringLiteral("The trash holds a “%1” already; the template was left in place.").arg(name);
            return false;
        }
        // The trash folder is made first, since a rename does not create the folder it moves into.
        if (!QDir().mkpath(m_trashDirectory) || !QDir().rename(templatePath(name), target)) {
            *error = QStringLiteral("The template “%1” could not be moved to the trash.").arg(name);
            return false;
        }
        return true;
    }
    if (!QFile::moveToTrash(templatePath(name))) {
        *error = QStringLiteral("The template “%1” could not be moved to the trash.").arg(name);
        return false;
    }
    return true;
}
