#pragma once

#include "MSPProject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Bounds on what a file may hold before it is mapped; a file past one is
// refused as a whole. The defaults leave ample room for real plans (a plan
// of 10,000 tasks is about 10 MB).
struct MSPXmlLimits {
    qint64 maxBytes = 256LL * 1024 * 1024;
    int maxDepth = 64;
    qint64 maxElements = 20'000'000;
    qint64 maxValueBytes = 16LL * 1024 * 1024;
    // What the element objects may take in memory, their texts aside.
    qint64 maxModelBytes = 1024LL * 1024 * 1024;
};

enum class MSPXmlError {
    None,
    TooLarge,
    NotXml,
    Truncated,
    DocumentType,
    WrongRoot,
    WrongNamespace,
    TooDeep,
    TooManyElements,
    ValueTooLong,
};

struct MSPXmlReadResult {
    std::unique_ptr<MSPProject> project;
    MSPXmlError error = MSPXmlError::None;
    // One line for the import log, naming what is wrong and where.
    QString message;
    // Texts whose bytes are not UTF-8 (a file in another encoding that does
    // not say so): read with replacement characters. How many, and where
    // the first of them stand ("Task UID 7").
    qint64 undecodedTexts = 0;
    QStringList undecodedPlaces;
};

// Texts of one kind cut to the length the schema allows them.
struct MSPTextCut {
    // The element the texts stand in ("Name") and its parent ("Task").
    QString parent;
    QString element;
    qsizetype maxLength = 0;
    qsizetype count = 0;
};

// Reading and writing of MSPDI files through the element classes. The file is
// untrusted: no document type declaration is accepted (so no entity can be
// defined, let alone expanded), only the five predefined entities and
// character references are resolved, and sizes are bounded.
class MSPXml {
public:
    static constexpr const char* NamespaceURI = "http://schemas.microsoft.com/project";

    static MSPXmlReadResult read(const QByteArray& data, const MSPXmlLimits& limits = {});
    // UTF-8 with an XML declaration; the root carries the namespace whatever
    // its `xmlns` holds. A comment, when given, is the root's last child.
    // Texts are written as they stand.
    static QByteArray write(const MSPProject& project, const QString& comment = {});
    // The same, but texts longer than the schema's maxLength allows their
    // element are cut to that many characters, so that the file validates;
    // `cuts`, when given, says which, by kind in the order first met.
    static QByteArray writeValid(const MSPProject& project, const QString& comment,
                                 std::vector<MSPTextCut>* cuts = nullptr);
    // The elements the project holds, its own root included.
    static qsizetype elementCount(const MSPProject& project);
};
