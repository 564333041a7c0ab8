#include "DocumentFixture.h"

#include "CVZDocument.h"
#include "ZipArchive.h"

#include <unzip.h>
#include <zip.h>

namespace {

struct RawEntry {
    QByteArray name;
    QByteArray contents;
    // Unix file kind and mode, as zip tools store them.
    unsigned long unixMode = 0100644;
};

// A zip written entry by entry, as a crafted archive would be.
void makeZip(const QString& path, const std::vector<RawEntry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const RawEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mday = 1;
        info.external_fa = entry.unixMode << 16;
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 3 /* made on Unix */, 0, 0),
                  ZIP_OK);
        if (!entry.contents.isEmpty())
            zipWriteInFileInZip(zip, entry.contents.constData(), static_cast<unsigned>(entry.contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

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
    const auto patch = [&](const char* signature, int offset) {
        for (qsizetype at = bytes.indexOf(QByteArray(signature, 4)); at >= 0;
             at = bytes.indexOf(QByteArray(signature, 4), at + 4)) {
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        }
    };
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
    EXPECT_FALSE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << "an untitled document is refused";
    EXPECT_TRUE(error.contains(QStringLiteral("save it"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));

    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    QDir().mkpath(path(QStringLiteral("Plan.cvpx/Bases")));
    ASSERT_TRUE(CVZDocument::save_CVPZ_Format(*document, archive, &error)) << error.toStdString();
    EXPECT_EQ(entryNames(archive),
              (QStringList{QStringLiteral("Project.cbin"), QStringLiteral("QuickLook/Preview.jpg"),
                           QStringLiteral("Settings.cbin")}));

    // The current state is zipped, not the package as last saved.
    firstTask(*document)->duration(4 * 28800.0);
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
    ASSERT_TRUE(CVZDocument::extractArchivedFileToPath(target, archive, &error)) << error.toStdString();
    EXPECT_EQ(readFile(target + QStringLiteral("/Project.cbin")), readFile(path(QStringLiteral("Plan.cvpx/Project.cbin"))));
    EXPECT_EQ(readFile(target + QStringLiteral("/Other/mine.txt")), QByteArray("mine"));
}

TEST_F(CVZDocumentTest, CraftedArchivesAreRefusedAndNothingIsWritten)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    const QByteArray project = document->documentFileWrapper().value(CVDocument::ProjectMember).contents;
    const QByteArray settings = document->documentFileWrapper().value(CVDocument::SettingsMember).contents;
    const RawEntry good{"Project.cbin", project};
    const RawEntry goodSettings{"Settings.cbin", settings};
    struct Case {
        const char* name;
        std::vector<RawEntry> entries;
        std::optional<quint32> claimedSize;
        const char* says;
    };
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
        if (c.claimedSize)
            claimSize(archive, *c.claimedSize);
        QString error;
        const QString target = path(QStringLiteral("Target.cvpx"));
        QDir(target).removeRecursively();
        EXPECT_EQ(CVZDocument::addProjectFromURL(archive, target, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("escaped.txt"))));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped.txt")));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    }
}

TEST_F(CVZDocumentTest, AZipBombIsRefusedBeforeItIsUnpacked)
{
    // 64 MB of zeros pack into about 64 kB: far beyond what plans compress to.
    makeZip(path(QStringLiteral("bomb.cvpz")), {{"Project.cbin", QByteArray(64 << 20, '\0')}});
    EXPECT_LT(QFileInfo(path(QStringLiteral("bomb.cvpz"))).size(), 200'000);
    PackageMembers members;
    QString error;
    EXPECT_FALSE(ZipArchive::read(path(QStringLiteral("bomb.cvpz")), &members, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than"))) << error.toStdString();
    EXPECT_TRUE(members.isEmpty());
}

} // namespace
