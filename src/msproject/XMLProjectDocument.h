#pragma once

#include "CVDocument.h"
#include "MSPExport.h"
#include "MSPXml.h"

#include <QString>

#include <memory>

// A Microsoft Project XML (MSPDI) file as a document: opening one imports it
// into a new untitled project document, which keeps the import's log; any
// project document is written as one by the export. It makes no window of
// its own.
class XMLProjectDocument {
public:
    static QString extension() { return QStringLiteral("xml"); }

    struct ImportResult {
        // The new untitled, edited document; nothing when the file was not
        // imported.
        std::unique_ptr<CVDocument> document;
        // Why nothing was imported, for the user.
        QString error;
        // The import log as the document keeps it (dated lines), also when
        // nothing was imported.
        QString log;
        // The import changed or left out something of the file, and the log
        // says what.
        bool mended = false;
    };

    // Imports the file at `path` into a new untitled document named
    // `displayName`. A file that cannot be read, holds more than `maxBytes`
    // or is not MSPDI gives no document and the reason.
    static ImportResult importFile(const QString& path, const QString& displayName,
                                   qint64 maxBytes = MSPXmlLimits().maxBytes);
    // Writes the document's project as the MSPDI file `path`, whole or not
    // at all; the document is not changed.
    static MSPExport::Result saveToFileWithUrl(const QString& path, CVDocument& document);
};
