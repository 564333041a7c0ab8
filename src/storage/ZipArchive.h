#pragma once

#include "PackageFolder.h"

#include <QString>

// The zipped form of a document package (minizip). Entries are the
// package's files under their paths relative to the package folder.
// Reading trusts nothing: entries with absolute paths, "..", links or
// backslashes are refused, and the sizes are bounded before anything is
// unpacked, so a crafted archive cannot write outside its target or fill
// the disk.
class ZipArchive {
public:
    static constexpr qint64 MaxEntries = 100'000;
    static constexpr qint64 MaxTotalUncompressed = PackageFolder::MaxTotalBytes;
    // Deflate packs plans well, but not beyond this.
    static constexpr qint64 MaxCompressionRatio = 1000;

    // Writes `members` as the archive `path`, replacing a file there only
    // once the new archive is complete.
    static bool write(const QString& path, const PackageMembers& members, QString* error);
    // Reads every entry into memory after checking the whole archive.
    static bool read(const QString& path, PackageMembers* members, QString* error);
    // Unpacks the archive as the package folder `destination` (which must
    // not exist yet): into a temporary folder beside it first, then moved
    // into place.
    static bool extract(const QString& path, const QString& destination, QString* error);
    // Unpacks over `destination`, adding missing files and keeping others
    // (the built-in templates).
    static bool extractOver(const QString& path, const QString& destination, QString* error);
};
