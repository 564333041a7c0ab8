#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>

// One regular file of a document package held in memory: its bytes and the
// date the baseline list orders by.
struct PackageMember {
    QByteArray contents;
    QDateTime date;

    bool operator==(const PackageMember& other) const = default;
};

// A package's files by their path relative to the package folder, "/"
// between folder names ("Project.cbin", "Bases/Plan.cbin").
using PackageMembers = QMap<QString, PackageMember>;

// Reads a package folder into memory and writes one to disk. Writing never
// destroys the previous package: the new one is written completely beside
// it, then the two are swapped in one step, so a save that stops half-way
// leaves the old package as it was.
class PackageFolder {
public:
    // What a package may hold in all; a larger folder is refused rather than
    // read into memory.
    static constexpr qint64 MaxTotalBytes = qint64(2) << 30;

    // Every regular file under `path` (links are not followed and not
    // read). False with `error` naming the file that could not be read.
    static bool read(const QString& path, PackageMembers* members, QString* error);
    // Writes `members` as the package `path`, replacing a package there.
    static bool write(const QString& path, const PackageMembers& members, QString* error);

    // Tests stand in for a failing disk: called before each file is
    // written with its relative path; a non-empty answer fails the write
    // with that reason.
    using FailureInjection = std::function<QString(const QString& relativePath)>;
    static void setFailureInjection(FailureInjection injection);
};
