/*
 * Carries a plan between an open document and its zipped form, leaving the archive work to
 * ZipArchive and the reading of the package to CVDocument. Where a method has several steps, the
 * first that fails ends it.
 */
#include "CVZDocument.h"

#include "CVDocument.h"
#include "ZipArchive.h"

bool CVZDocument::save_CVPZ_Format(CVDocument& document, const QString& path, QString* error)
{
    if (document.fileURL().isEmpty()) {
        *error = QStringLiteral("“%1” has not been saved yet; save it before exporting it as a zipped archive.")
                     .arg(document.displayName());
        return false;
    }
    // `fileWrapper` gives none when the model cannot be written; the `&&` then skips the archive
    // call, and `path` is not touched.
    const std::optional<PackageMembers> members = document.fileWrapper(error);
    return members && ZipArchive::write(path, *members, error);
}

std::unique_ptr<CVDocument> CVZDocument::addProjectFromURL(const QString& archivePath, const QString& packagePath,
                                                           QString* error)
{
    if (!ZipArchive::extract(archivePath, packagePath, error))
        return nullptr;
    return CVDocument::open(packagePath, error);
}

bool CVZDocument::extractArchivedFileToPath(const QString& destination, const QString& archivePath, QString* error)
{
    return ZipArchive::extractOver(archivePath, destination, error);
}
