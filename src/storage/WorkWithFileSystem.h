#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CVDocument;

// Names of baselines, templates and other files the user types: how they
// are made unique and which are refused as file names.
class WorkWithFileSystem {
public:
    // Why `name` cannot name a file, or empty when it can: refused are the
    // empty name, "/", NUL and other control characters, "..", a leading
    // ".", and names whose file name (with `extension`) exceeds 255 bytes.
    static QString fileNameProblem(const QString& name, const QString& extension = QString());
    static bool isSafeFileName(const QString& name, const QString& extension = QString())
    {
        return fileNameProblem(name, extension).isEmpty();
    }

    static QStringList baselinesWithDocument(const CVDocument& document);
    static std::optional<QByteArray> openBaseline(const QString& name, const CVDocument& document);
    // Stores the baseline under a unique name made from `name`; the name
    // used, or nothing when `name` is refused or the store failed.
    static std::optional<QString> saveBaseline(const QString& name, CVDocument& document, const QByteArray& data);
    static QString nameForBaseline(const QString& name, const CVDocument& document);
    // Baseline → Baseline (1); Baseline (1) → Baseline (2).
    static QString newNameToBaseLine(const QString& name);
    // False when any of the names was not removed (none stored under it).
    static bool deleteBases(const QStringList& names, CVDocument& document);
    // Plan → Plan 1; Plan 1 → Plan 2; Plan7 → Plan 8; 123 → 123 1.
    static QString newNameToFile(const QString& name);
    // The first name from `name` on (stepping with newNameToFile) for which
    // `folder` holds no "<name>.cvpx".
    static QString nameForProject(const QString& folder, const QString& name);
    static QString pathToBasesForPath(const QString& folder, const QString& projectFileName);

    static inline const QString BaselineExtension = QStringLiteral("cbin");
};
