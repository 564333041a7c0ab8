// Fuzz target for the unpacker: any bytes either unpack as a package within
// the limits and nowhere else, or are refused with a message and leave
// nothing behind. Unpacked over a package, a refused archive leaves that
// package as it was; one that unpacks keeps the package's other files.
#include "ZipUnpackFuzz.h"

#include "ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Small, so that inputs of a few kilobytes reach every limit.
ZipLimits fuzzLimits()
{
    ZipLimits limits;
    limits.maxEntries = 24;
    limits.maxTotalBytes = 1 << 20;
    limits.maxNameBytes = 300;
    limits.maxPartBytes = 100;
    limits.maxCompressionRatio = 50;
    limits.ratioFreeBytes = 64 << 10;
    return limits;
}

// On a memory file system where there is one: the unpacker syncs every
// file it writes, which on a disk takes most of a run's time.
QString scratchBase()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return (memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath())
        + QStringLiteral("/zip-unpack-fuzz-XXXXXX");
}

// The folders of one run: the archive and the packages are put in `work`,
// so that an entry that escaped its package by one or two folders shows.
struct Scratch {
    QTemporaryDir root{scratchBase()};
    QString work = root.path() + QStringLiteral("/work");
    QString archive = work + QStringLiteral("/input.cvpz");
    QString fresh = work + QStringLiteral("/Fresh.cvpx");
    QString over = work + QStringLiteral("/Over.cvpx");
};

// Ends the run; abort runs no destructors, so the input stays on disk.
[[noreturn]] void fail(const char* what, const QString& detail, const Scratch& scratch)
{
    std::fprintf(stderr, "Unpacker fault: %s %s\nThe input is kept as %s\n", what, qUtf8Printable(detail),
                 qUtf8Printable(scratch.archive));
    std::abort();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The bytes of the files under `package`; anything there but files and
// folders is a fault.
qint64 bytesUnder(const QString& package, const Scratch& scratch)
{
    qint64 bytes = 0;
    QDirIterator it(package, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !(info.isFile() || info.isDir()))
            fail("unpacked something that is no file or folder:", info.filePath(), scratch);
        if (info.isFile())
            bytes += info.size();
    }
    return bytes;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes, const Scratch& scratch)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("could not write", path, scratch);
}

// A refusal's kind: its message without the paths and names it quotes.
QString refusalKind(const QString& error)
{
    static const char* const kinds[] = {"too long",
                                        "outside",
                                        "absolute",
                                        "a link",
                                        "no plain file",
                                        "control",
                                        "no name",
                                        "more entries",
                                        "more than a document",
                                        "times its own size",
                                        "damaged",
                                        "not a zipped",
                                        "could not be written",
                                        "could not be made"};
    for (const char* kind : kinds)
        if (error.contains(QLatin1String(kind)))
            return QLatin1String(kind);
    return error;
}

void unpackAsNewPackage(const Scratch& scratch, const ZipLimits& limits)
{
    QString error;
    if (ZipArchive::extract(scratch.archive, scratch.fresh, &error, limits)) {
        if (bytesUnder(scratch.fresh, scratch) > limits.maxTotalBytes)
            fail("unpacked more bytes than allowed", {}, scratch);
        ++zipUnpackFuzzTally().unpacked;
        return;
    }
    ++zipUnpackFuzzTally().refusals[refusalKind(error)];
    if (error.isEmpty())
        fail("refused an archive without saying why", {}, scratch);
    if (QFileInfo::exists(scratch.fresh))
        fail("left a package from a refused archive", error, scratch);
}

void unpackOverPackage(const Scratch& scratch, const ZipLimits& limits)
{
    const QString plan = scratch.over + QStringLiteral("/Project.cbin");
    const QString mine = scratch.over + QStringLiteral("/Other/mine.txt");
    writeFile(plan, "plan", scratch);
    writeFile(mine, "mine", scratch);
    QString error;
    if (ZipArchive::extractOver(scratch.archive, scratch.over, &error, limits)) {
        if (!QFileInfo(plan).isFile() || !QFileInfo(mine).isFile())
            fail("lost a file of the package it unpacked over", {}, scratch);
        if (bytesUnder(scratch.over, scratch) > limits.maxTotalBytes + 8)
            fail("unpacked more bytes than allowed", {}, scratch);
        return;
    }
    if (error.isEmpty())
        fail("refused an archive without saying why", {}, scratch);
    const QStringList files = {QStringLiteral("Other"), QStringLiteral("Project.cbin")};
    if (namesIn(scratch.over) != files || namesIn(scratch.over + QStringLiteral("/Other")) != QStringList{"mine.txt"}
        || contents(plan) != "plan" || contents(mine) != "mine")
        fail("changed the package it refused to unpack over", error, scratch);
}

} // namespace

ZipUnpackFuzzTally& zipUnpackFuzzTally()
{
    static ZipUnpackFuzzTally tally;
    return tally;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One per input, gone when it returns: libFuzzer ends its runs without
    // destroying statics.
    Scratch scratch;
    if (!scratch.root.isValid() || !QDir().mkpath(scratch.work))
        fail("has no scratch folder", scratch.root.path(), scratch);
    writeFile(scratch.archive, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), scratch);

    const ZipLimits limits = fuzzLimits();
    unpackAsNewPackage(scratch, limits);
    unpackOverPackage(scratch, limits);

    // Nothing but the archive and the packages; nothing beside `work`.
    QStringList expected = {QStringLiteral("Over.cvpx"), QStringLiteral("input.cvpz")};
    if (QFileInfo::exists(scratch.fresh))
        expected.prepend(QStringLiteral("Fresh.cvpx"));
    if (namesIn(scratch.work) != expected)
        fail("left files beside the packages:", namesIn(scratch.work).join(u','), scratch);
    if (namesIn(scratch.root.path()) != QStringList{QStringLiteral("work")})
        fail("wrote outside the packages' folder:", namesIn(scratch.root.path()).join(u','), scratch);
    return 0;
}
