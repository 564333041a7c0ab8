#pragma once

#include <QString>

// Which document class reads a file: chosen by the file's own extension,
// letters of any case, never by the file opened before.
class CVDocumentController {
public:
    enum class DocumentClass { CVDocument, CVZDocument, XMLProjectDocument };

    static DocumentClass documentClassForPath(const QString& path);
    // New documents are always project documents.
    static DocumentClass documentClassForNewDocument() { return DocumentClass::CVDocument; }
};
