/*
 * Tests how plan documents are zipped into archives and unpacked again, with real archives written
 * to disk for each case. Helpers build a zip entry by entry with minizip, and two of them then
 * alter bytes of the finished file so that its headers or packed data no longer tell the truth.
 * The tests hand such archives to CVZDocument or directly to ZipArchive and check the result, the
 * error text, the files in the target and that the fixture's leftovers() is empty. Table-driven
 * tests reuse one archive path and one target, so each round has to clear what the last one left.
 * Failure injection in PackageFolder outlives a single call and must be reset before anything else
 * is saved.
 */
#include "DocumentFixture.h"

#include "CVZDocument.h"
#include "ZipArchive.h"

#include <random>

#include <unzip.h>
#include <zip.h>

namespace {

// One entry for makeZip. The defaults describe a plain readable file, so a case spells out a mode
// or level just when it matters, as the link case does with 0120777.
struct RawEntry {
    QByteArray name;
    QByteArray contents;
    // Unix file kind and mode, as zip tools store them.
    unsigned long unixMode = 0100644;
    int level = Z_BEST_COMPRESSION;
};

// A zip written entry by entry, as a crafted archive would be.
void makeZip(const QString& path, const std::vector<RawEntry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    // A fatal assertion leaves this helper but not the test that called it, so the test goes on
    // and its later checks fail as well.
    ASSERT_NE(zip, nullptr);
    for (const RawEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mday = 1;
        // The upper 16 bits of the external attributes hold the Unix mode: 0100644 is 0x81a4 and
        // becomes 0x81a40000. Without the shift, the file kind that marks a link would not be
        // where unpackers look for it.
        info.external_fa = entry.unixMode << 16;
        // Names go in exactly as given, so "../" or a leading slash reaches the archive unaltered.
        // The negative window size asks zlib for raw deflate data without its own header, which is
        // the form zip entries use.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, entry.level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 3 /* made on Unix */, 0, 0),
                  ZIP_OK);
        // An entry without contents is still opened and closed, so it appears in the archive with
        // a size of zero.
        if (!entry.contents.isEmpty())
            zipWriteInFileInZip(zip, entry.contents.constData(), static_cast<unsigned>(entry.contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Gives an empty list when the archive cannot be opened, which then fails the caller's comparison.
// The list is sorted so that the comparison does not depend on the order in which entries were
// packed. Meant for names shorter than the buffer below.
QStringList entryNames(const QString& path)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[1024];
        unzGetCurrentFileInfo64(zip, nullptr, name, sizeof(name), nullptr, 0, nullptr, 0);
        names.append(QString::fromUtf8(name));
    }
    unzClose(zip);
    names.sort();
    return names;
}

// Sets the uncompressed size that the local and central headers claim.
void claimSize(const QString& path, quint32 size)
{
    QByteArray bytes = DocumentTest::readFile(path);
    // Writes the size at a fixed offset from each place the signature is found, lowest byte first
    // as zip requires: 0xfff00000 is stored as 00 00 f0 ff. Checksum and packed size stay as they
    // were, so just the claim is false.
    const auto patch = [&](const char* signature, int offset) {
        for (qsizetype at = bytes.indexOf(QByteArray(signature, 4)); at >= 0;
             at = bytes.indexOf(QByteArray(signature, 4), at + 4)) {
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        }
    };
    // The uncompressed size lies 22 bytes into a local header and 24 bytes into a central one.
    // Both are changed alike, because minizip rejects an entry whose two headers disagree, and
    // that would hide the check under test.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    DocumentTest::writeFile(path, bytes);
}

class CVZDocumentTest : public DocumentTest {};

TEST_F(CVZDocumentTest, TheArchiveOfASavedPackageHoldsItsFilesUnderTheirPaths)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    document->addPreviewImage("jpeg bytes");
    QString error;
    const QString archive = path(QStringLiteral("Plan.cvpz"));
    // The document has no package on disk yet, so the export must fail, say that it has to be
    // saved first and create no archive.
    EXPECT_FALSE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << "an untitled document is refused";
    EXPECT_TRUE(error.contains(QStringLiteral("save it"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));

    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    // An empty folder inside the package. It is missing from the names expected below, since the
    // archive lists files and not bare folders.
    QDir().mkpath(path(QStringLiteral("Plan.cvpx/Bases")));
    ASSERT_TRUE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << error.toStdString();
    EXPECT_EQ(entryNames(archive),
              (QStringList{QStringLiteral("Project.cbin"), QStringLiteral("QuickLook/Preview.jpg"),
                           QStringLiteral("Settings.cbin")}));

    // The current state is zipped, not the package as last saved.
    firstTask(*document)->duration(4 * 28800.0);
    // Writes over the archive made above. The new duration has not been saved to Plan.cvpx, so the
    // task comparison after unpacking can succeed only if the archive was filled from the document
    // in memory.
    ASSERT_TRUE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << error.toStdString();
    std::unique_ptr<CVDocument> unpacked =
        CVZDocument::addProjectFromURL(archive, path(QStringLiteral("Unpacked.cvpx")), &error);
    ASSERT_NE(unpacked, nullptr) << error.toStdString();
    EXPECT_EQ(unpacked->project()->archiveData().tasks, document->project()->archiveData().tasks);
    EXPECT_EQ(readFile(path(QStringLiteral("Unpacked.cvpx/QuickLook/Preview.jpg"))), QByteArray("jpeg bytes"));
    // Never unpacked over an existing folder.
    EXPECT_EQ(CVZDocument::addProjectFromURL(archive, path(QStringLiteral("Unpacked.cvpx")), &error), nullptr);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
}

TEST_F(CVZDocumentTest, UnpackingOverAFolderReplacesFilesOfTheSameNameAndKeepsTheOthers)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error));
    const QString archive = path(QStringLiteral("Plan.cvpz"));
    ASSERT_TRUE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << error.toStdString();
    const QString target = path(QStringLiteral("Target.cvpx"));
    writeFile(target + QStringLiteral("/Project.cbin"), "old");
    writeFile(target + QStringLiteral("/Other/mine.txt"), "mine");
    // The target comes first here and the archive second, the reverse of addProjectFromURL. Both
    // are strings, so swapping them would still compile.
    ASSERT_TRUE(CVZDocument::extractArchivedFileToPath(target, archive, &error)) << error.toStdString();
    // Export and saveAs each wrote the unchanged document, so this also relies on the same state
    // giving the same bytes both times.
    EXPECT_EQ(readFile(target + QStringLiteral("/Project.cbin")), readFile(path(QStringLiteral("Plan.cvpx/Project.cbin"))));
    EXPECT_EQ(readFile(target + QStringLiteral("/Other/mine.txt")), QByteArray("mine"));
}

TEST_F(CVZDocumentTest, CraftedArchivesAreRefusedAndNothingIsWritten)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    // Genuine member contents make the rest of each archive acceptable, so that a refusal can be
    // put down to the one thing a case gets wrong.
    const QByteArray project = document->documentFileWrapper().value(CVDocument::ProjectMember).contents;
    const QByteArray settings = document->documentFileWrapper().value(CVDocument::SettingsMember).contents;
    const RawEntry good{"Project.cbin", project};
    const RawEntry goodSettings{"Settings.cbin", settings};
    struct Case {
        const char* name;
        std::vector<RawEntry> entries;
        // When set, the false size is patched into the headers of all entries after the archive
        // has been written.
        std::optional<quint32> claimedSize;
        const char* says;
    };
    // "Other/../../escaped.txt" begins with an ordinary folder but still climbs one level above
    // the target, so looking at the start of a name is not enough. A link entry carries its
    // destination as contents. The huge size stays below 0xffffffff, the value that would send
    // readers to a zip64 field instead.
    const std::vector<Case> cases = {
        {"parent folder", {good, {"../escaped.txt", "x"}}, std::nullopt, "outside"},
        {"deep parent folder", {good, {"Other/../../escaped.txt", "x"}}, std::nullopt, "outside"},
        {"absolute path", {good, {"/tmp/escaped.txt", "x"}}, std::nullopt, "absolute"},
        {"backslashes", {good, {"..\\escaped.txt", "x"}}, std::nullopt, "absolute"},
        {"link", {good, {"Other/link", "/etc/passwd", 0120777}}, std::nullopt, "link"},
        {"huge size", {good, goodSettings}, 0xfff00000u, "more than"},
        {"size that lies", {good, goodSettings}, 10u, "damaged"},
        {"not a zip", {}, std::nullopt, "not a zipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = path(QStringLiteral("crafted.cvpz"));
        QFile::remove(archive);
        if (c.entries.empty())
            writeFile(archive, "PK but not really a zip");
        else
            makeZip(archive, c.entries);
        // Has to follow makeZip, as it edits the headers of the finished file.
        if (c.claimedSize)
            claimSize(archive, *c.claimedSize);
        QString error;
        const QString target = path(QStringLiteral("Target.cvpx"));
        // Clears the target so that its absence below says something about this case and not about
        // an earlier one.
        QDir(target).removeRecursively();
        EXPECT_EQ(CVZDocument::addProjectFromURL(archive, target, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        // Target.cvpx lies directly in the test folder, so both parent-folder names would land
        // here if they were followed.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("escaped.txt"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped.txt")));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    }
}

TEST_F(CVZDocumentTest, AZipBombIsRefusedBeforeItIsUnpacked)
{
    // 64 MB of zeros pack into about 64 kB: far beyond what plans compress to.
    makeZip(path(QStringLiteral("bomb.cvpz")), {{"Project.cbin", QByteArray(64 << 20, '\0')}});
    // Shows that the archive itself is small, so the refusal below must come from what it unpacks
    // to: 67,108,864 bytes, over 300 times this bound.
    EXPECT_LT(QFileInfo(path(QStringLiteral("bomb.cvpz"))).size(), 200'000);
    QString error;
    EXPECT_FALSE(ZipArchive::extract(path(QStringLiteral("bomb.cvpz")), path(QStringLiteral("Bomb.cvpx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Bomb.cvpx"))));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
}

TEST_F(CVZDocumentTest, WhatAnArchiveUnpacksToIsBoundedOverTheWholeArchive)
{
    // Entries of 1 MiB each pass any check of one entry's ratio.
    const QByteArray mebibyte(1 << 20, '\0');
    // Each entry holds 1,048,576 zeros under a name of its own, so the count alone sets the
    // unpacked total while the ratio of packed to unpacked size stays about the same.
    const auto zeros = [&](int count) {
        std::vector<RawEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({"Other/zeros" + QByteArray::number(i), mebibyte});
        return entries;
    };
    // Each of these changes one limit and leaves the other at its default, so that a refusal
    // points to a single rule.
    ZipLimits fewEntries;
    fewEntries.maxEntries = 3;
    ZipLimits fewBytes;
    fewBytes.maxTotalBytes = 100'000;
    const std::vector<RawEntry> four = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    // Together 120,000 bytes, over the limit of 100,000, while either one alone fits with its
    // 60,000.
    const std::vector<RawEntry> twoHalves = {{"a", QByteArray(60'000, 'a')}, {"b", QByteArray(60'000, 'b')}};
    struct Case {
        const char* name;
        std::vector<RawEntry> entries;
        ZipLimits limits;
        const char* says; // empty: unpacks
    };
    // Cases come in pairs around a limit. Three entries pass where three are allowed and four do
    // not, so the entry limit is inclusive. The 8 MiB of zeros pack as tightly as the 300 MiB,
    // which shows that the ratio does not count against a small total.
    const std::vector<Case> cases = {
        {"300 MiB of zeros in 300 entries", zeros(300), {}, "times its own size"},
        {"8 MiB of zeros: too little to harm", zeros(8), {}, ""},
        {"more entries than a document may hold", four, fewEntries, "more entries"},
        {"as many entries as a document may hold", {four.begin(), four.begin() + 3}, fewEntries, ""},
        {"more bytes than a document may hold", twoHalves, fewBytes, "more than a document may hold"},
        {"as many bytes as a document may hold", {twoHalves.front()}, fewBytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = path(QStringLiteral("large.cvpz"));
        QFile::remove(archive);
        makeZip(archive, c.entries);
        const QString target = path(QStringLiteral("Target.cvpx"));
        QDir(target).removeRecursively();
        QString error;
        const bool unpacked = ZipArchive::extract(archive, target, &error, c.limits);
        const QString says = QString::fromLatin1(c.says);
        EXPECT_EQ(unpacked, says.isEmpty()) << error.toStdString();
        if (says.isEmpty()) {
            // Each entry must have become a file of its own, with none skipped or merged.
            EXPECT_EQ(filesUnder(target).size(), qsizetype(c.entries.size()));
        } else {
            EXPECT_TRUE(error.contains(says)) << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    }
}

// The peak memory of this process since now, on Linux; false elsewhere.
bool resetPeakMemory()
{
    // Writing 5 to this file makes Linux lower the recorded peak, VmHWM, to the memory resident at
    // that moment. The file is closed on return, so the request has been passed on before the
    // caller reads the peak.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Reads one number from the process status, where a line looks like "VmHWM:   1234 kB" and yields
// 1234. The field has to include its colon, since what follows it is cut at the first space. Gives
// -1 when the file or the field is missing.
qint64 memoryKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST_F(CVZDocumentTest, EntriesGoToDiskAPieceAtATime)
{
    // 32 MiB that pack well, though not beyond what plans may.
    QByteArray contents(32 << 20, '\0');
    // The fixed seed gives the same archive on each run. One byte in 16 is random, 2,097,152 in
    // total, and random bytes hardly compress, so the packed data stays near 2 MiB or more and the
    // ratio at about 16 to 1 at most.
    std::mt19937 random(7);
    for (qsizetype i = 0; i < contents.size(); i += 16)
        contents[i] = static_cast<char>(random());
    const QString archive = path(QStringLiteral("big.cvpz"));
    makeZip(archive, {{"Other/big.bin", contents, 0100644, Z_BEST_SPEED}});
    // The entry's copy shared this buffer and is already gone, so this frees the 32 MiB. It must
    // happen before the peak is reset: freed between the reset and the baseline reading, the
    // buffer would count towards the peak but not the baseline, and the test would fail.
    contents = QByteArray();
    if (!resetPeakMemory() || memoryKiB("VmHWM:") < 0)
        GTEST_SKIP() << "the peak memory of a process cannot be measured here";
    const qint64 before = memoryKiB("VmRSS:");
    QString error;
    ASSERT_TRUE(ZipArchive::extract(archive, path(QStringLiteral("Big.cvpx")), &error)) << error.toStdString();
    // The limit is 8,192 KiB, while holding the unpacked entry in memory as a whole would take
    // 32,768 KiB.
    EXPECT_LT(memoryKiB("VmHWM:") - before, 8 * 1024) << "KiB more at the peak than before unpacking";
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Big.cvpx/Other/big.bin"))).size(), qint64(32) << 20);
}

// Flips a byte of the packed data of the archive's last entry.
void damageLastEntry(const QString& path)
{
    QByteArray bytes = DocumentTest::readFile(path);
    // Entries are stored in the order they were written, and the central directory uses another
    // signature, so the last match is the header of the last entry.
    const qsizetype header = bytes.lastIndexOf(QByteArray("PK\x03\x04", 4));
    ASSERT_GE(header, 0);
    const auto field = [&](int offset) {
        return int(quint8(bytes[header + offset])) | int(quint8(bytes[header + offset + 1])) << 8;
    };
    // A local header has 30 fixed bytes, followed by the name and the extra field, whose lengths
    // are stored at 26 and 28. For "Settings.cbin", with 13 bytes and no extra field, the data
    // starts 43 bytes after the header.
    const qsizetype data = header + 30 + field(26) + field(28);
    // XOR with a nonzero value is sure to change the byte. The headers remain intact, so the
    // archive still opens and lists its entries, and the damage shows when this entry is unpacked.
    bytes[data + 1] = static_cast<char>(bytes[data + 1] ^ 0x5a);
    DocumentTest::writeFile(path, bytes);
}

TEST_F(CVZDocumentTest, AnArchiveRefusedPartWayLeavesNothingBehindAndThePackageThereAsItWas)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    const QString package = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(package, &error)) << error.toStdString();
    writeFile(package + QStringLiteral("/Other/mine.txt"), "mine");
    PackageMembers before;
    ASSERT_TRUE(PackageFolder::read(package, &before, &error));
    const QString archive = path(QStringLiteral("parts.cvpz"));
    // Settings.cbin comes last on purpose: both failures strike there, after the two entries
    // before it were good, which is when a half-finished replacement could be left behind.
    const std::vector<RawEntry> entries = {
        {"Other/first.txt", QByteArray(5000, 'f')}, {"Project.cbin", "new plan"}, {"Settings.cbin", "new settings"}};
    struct Case {
        const char* name;
        bool damaged;
        const char* failingFile;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"the last entry is damaged", true, "", "damaged"},
        {"the disk fails at the last entry", false, "Settings.cbin", "disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(archive);
        makeZip(archive, entries);
        if (c.damaged)
            damageLastEntry(archive);
        // A text returned by the hook makes the write of that file fail with it, and a null string
        // lets the write go ahead.
        PackageFolder::setFailureInjection([&](const QString& file) {
            return file == QLatin1String(c.failingFile) ? QStringLiteral("disk full") : QString();
        });
        EXPECT_FALSE(ZipArchive::extractOver(archive, package, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
        PackageMembers after;
        ASSERT_TRUE(PackageFolder::read(package, &after, &error));
        // Compares the package's members with their state before the attempt, so a file added,
        // lost or changed by the failed unpacking would show.
        EXPECT_EQ(after, before);
        EXPECT_FALSE(ZipArchive::extract(archive, path(QStringLiteral("New.cvpx")), &error));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("New.cvpx"))));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
        // The hook refers to this round's case and would also act on later writes, so it is
        // removed before the next round and before the document is saved below.
        PackageFolder::setFailureInjection({});
    }
    // The open document goes on as it was: it saves where it is.
    firstTask(*document)->duration(3 * 28800.0);
    ASSERT_TRUE(document->save(&error)) << error.toStdString();
    std::unique_ptr<CVDocument> reopened = CVDocument::open(package, &error);
    ASSERT_NE(reopened, nullptr) << error.toStdString();
    EXPECT_EQ(reopened->project()->archiveData().tasks, document->project()->archiveData().tasks);

    // Undamaged, it replaces the files of its paths and keeps the others,
    // with their dates.
    writeFile(package + QStringLiteral("/Other/mine.txt"), "mine");
    // Three days back, so that a file written anew during unpacking would be told apart by its
    // current date.
    const QDateTime mine = QDateTime::currentDateTime().addDays(-3);
    QFile dated(package + QStringLiteral("/Other/mine.txt"));
    // Qt can set a file's time only while the file is open, and opening it to append keeps its
    // contents.
    ASSERT_TRUE(dated.open(QIODevice::Append) && dated.setFileTime(mine, QFileDevice::FileModificationTime));
    dated.close();
    makeZip(archive, entries);
    ASSERT_TRUE(ZipArchive::extractOver(archive, package, &error)) << error.toStdString();
    EXPECT_EQ(readFile(package + QStringLiteral("/Project.cbin")), QByteArray("new plan"));
    EXPECT_EQ(readFile(package + QStringLiteral("/Other/first.txt")), QByteArray(5000, 'f'));
    EXPECT_EQ(readFile(package + QStringLiteral("/Other/mine.txt")), QByteArray("mine"));
    // Compared in whole seconds, since a file system may store times less finely than QDateTime
    // does.
    EXPECT_EQ(QFileInfo(package + QStringLiteral("/Other/mine.txt")).lastModified().toSecsSinceEpoch(),
              mine.toSecsSinceEpoch());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
}

TEST_F(CVZDocumentTest, LongEntryNamesAreReadWholeAndRefusedWhenNoFileCouldBearThem)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    const RawEntry good{"Project.cbin", document->documentFileWrapper().value(CVDocument::ProjectMember).contents};
    struct Case {
        const char* name;
        QByteArray entryName;
        bool unpacks;
    };
    // Just under the 255 bytes that common file systems allow for one part of a path, so a long
    // path can be built from parts that are each acceptable.
    const QByteArray longPart(250, 'n');
    // The first name has 516 bytes in parts that fit, so it must unpack. The next two have 4,095
    // and 4,096 bytes, on either side of a likely buffer size. In the fourth, byte 4,096 is the
    // slash, so a name cut there would pass for a folder. The last one fills the 16-bit length
    // field of a zip header.
    const std::vector<Case> cases = {
        {"a long folder path", "Other/" + longPart + "/" + longPart + "/note.txt", true},
        {"4,095 bytes", "Other/" + QByteArray(4089, 'n'), false},
        {"4,096 bytes", "Other/" + QByteArray(4090, 'n'), false},
        {"a folder in its first 4,096 bytes", "Other/" + QByteArray(4089, 'n') + "/" + QByteArray(900, 'n'), false},
        {"5,000 bytes", QByteArray(5000, 'n'), false},
        {"the longest a zip can hold", QByteArray(65535, 'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = path(QStringLiteral("long.cvpz"));
        QFile::remove(archive);
        // The long name stands between two ordinary entries, so a refusal must also leave nothing
        // of the good entry before it.
        makeZip(archive, {good, {c.entryName, "x"}, {"Settings.cbin", "settings"}});
        const QString target = path(QStringLiteral("Target.cvpx"));
        QDir(target).removeRecursively();
        QString error;
        const bool unpacked = ZipArchive::extract(archive, target, &error);
        EXPECT_EQ(unpacked, c.unpacks) << error.toStdString();
        if (c.unpacks) {
            EXPECT_EQ(readFile(target + QLatin1Char('/') + QString::fromLatin1(c.entryName)), QByteArray("x"));
        } else {
            // Just the start of the message is printed, so that a failure does not fill the log
            // with a name of up to 65,535 bytes.
            EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << error.left(300).toStdString();
            EXPECT_LT(error.size(), 400) << "the message names the entry, not all of it";
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    }
}

} // namespace
