#pragma once

#include "PackageFolder.h"

#include <QString>

// What an archive may unpack to. The bytes an archive claims are checked
// before a byte is unpacked, and unpacking never writes more than was claimed.
struct ZipLimits {
    qint64 maxEntries = 100'000;
    // What a document may hold in all.
    qint64 maxTotalBytes = PackageFolder::MaxTotalBytes;
    // The longest entry name, and the longest folder or file name in it:
    // what the file systems we write to take.
    qint64 maxNameBytes = 1024;
    qint64 maxPartBytes = 255;
    // Unpacked bytes per byte of archive, over the whole archive. Plans pack
    // to about a quarter; far beyond this is a bomb. An archive that unpacks
    // to no more than `ratioFreeBytes` is too small to harm and is let pass.
    qint64 maxCompressionRatio = 100;
    qint64 ratioFreeBytes = qint64(16) << 20;
};

// The zipped form of a document package (minizip). Entries are the
// package's files under their paths relative to the package folder.
// Reading trusts nothing: entries with absolute paths, "..", links or
// backslashes are refused, and the sizes are bounded before anything is
// unpacked, so a crafted archive cannot write outside its target or fill
// the disk.
class ZipArchive {
public:
    // Writes `members` as the archive `path`, replacing a file there only
    // once the new archive is complete.
    static bool write(const QString& path, const PackageMembers& members, QString* error);
    // Unpacks the archive as the package folder `destination` (which must
    // not exist yet). Entries go to disk one piece at a time, into a
    // folder beside the destination that takes its place once the whole
    // archive is unpacked: a refused or damaged archive leaves nothing.
    static bool extract(const QString& path, const QString& destination, QString* error, const ZipLimits& limits = {});
    // Unpacks over the package `destination`: its files of the archive's
    // paths are replaced, its others stay. The destination changes in one
    // step, once the whole archive is unpacked.
    static bool extractOver(const QString& path, const QString& destination, QString* error,
                            const ZipLimits& limits = {});
};
