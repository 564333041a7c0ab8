#pragma once

#include <QString>

#include <memory>

class CVDocument;

// The zipped project archive ("cvpz"): the package's files zipped under
// their relative paths. Opening one unpacks it as a new package folder and
// opens that as an ordinary document.
class CVZDocument {
public:
    static QString extension() { return QStringLiteral("cvpz"); }

    // Writes the document's current state (not the package as last saved)
    // as the archive `path`. An untitled document is refused: it has no
    // name to unpack under yet.
    static bool save_CVPZ_Format(CVDocument& document, const QString& path, QString* error);
    // Unpacks the archive `archivePath` as the package `packagePath` (which
    // must not exist) and opens it.
    static std::unique_ptr<CVDocument> addProjectFromURL(const QString& archivePath, const QString& packagePath,
                                                         QString* error);
    // Unpacks into `destination`, replacing files of the same relative path
    // and keeping the others.
    static bool extractArchivedFileToPath(const QString& destination, const QString& archivePath, QString* error);
};
