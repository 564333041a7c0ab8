#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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
    // Visits every regular file under `path` with its path relative to it,
    // as `read` reads them; false when a visit answers false, which ends
    // the walk.
    using FileVisit = std::function<bool(const QFileInfo& file, const QString& relativePath)>;
    static bool eachFile(const QString& path, const FileVisit& visit);
    // Writes `members` as the package `path`, replacing a package there.
    static bool write(const QString& path, const PackageMembers& members, QString* error);

    // The steps of writing, for a package put together file by file (an
    // unpacked archive). A new, empty hidden folder beside `path` to put the
    // package together in; empty with `error` when `path` cannot take a
    // package.
    static QString freshFolderBeside(const QString& path, QString* error);
    // Opens the file `relativePath` under `folder` for writing, making its
    // folders.
    static bool openFile(const QString& folder, const QString& relativePath, QFile* file, QString* error);
    // Completes a file opened with openFile: its bytes reach the disk and
    // `date` (when valid) becomes its modification time.
    static bool closeFile(QFile& file, const QString& relativePath, const QDateTime& date, QString* error);
    // Puts the complete package `fresh` in the place of `path`, swapped with
    // a package there, which is then removed. `fresh` is removed when this
    // fails.
    static bool moveIntoPlace(const QString& fresh, const QString& path, QString* error);

    // Tests stand in for a failing disk: called before each file is
    // written with its relative path; a non-empty answer fails the write
    // with that reason.
    using FailureInjection = std::function<QString(const QString& relativePath)>;
    static void setFailureInjection(FailureInjection injection);
};
