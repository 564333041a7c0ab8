#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unzip.h>
#include <zip.h>

#include <cstdio>

namespace {

// Unix file kinds in the high half of an entry's external attributes.
constexpr unsigned long UnixTypeMask = 0170000;
constexpr unsigned long UnixSymlink = 0120000;
constexpr unsigned long UnixRegular = 0100000;
constexpr unsigned long UnixFolder = 0040000;
constexpr int MadeByUnix = 3;

QString entryProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an entry has no name");
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("the entry “%1” has an absolute path").arg(name);
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QStringLiteral(".."))
            return QStringLiteral("the entry “%1” leads outside the document").arg(name);
    }
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("an entry's name holds control characters");
    return {};
}

struct Reader {
    unzFile file = nullptr;
    explicit Reader(const QString& path)
        : file(unzOpen64(QFile::encodeName(path).constData()))
    {
    }
    ~Reader()
    {
        if (file)
            unzClose(file);
    }
};

} // namespace

bool ZipArchive::write(const QString& path, const PackageMembers& members, QString* error)
{
    const QFileInfo target(path);
    if (!QFileInfo(target.absolutePath()).isDir()) {
        *error = QStringLiteral("The folder “%1” does not exist.").arg(target.absolutePath());
        return false;
    }
    if (target.isDir()) {
        *error = QStringLiteral("“%1” is a folder; the archive was not written over it.").arg(path);
        return false;
    }
    const QString fresh = QStringLiteral("%1/.%2.saving-%3")
                              .arg(target.absolutePath(), target.fileName())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    zipFile zip = zipOpen64(QFile::encodeName(fresh).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        *error = QStringLiteral("The archive could not be written in “%1”.").arg(target.absolutePath());
        return false;
    }
    bool ok = true;
    for (auto it = members.cbegin(); ok && it != members.cend(); ++it) {
        zip_fileinfo info{};
        const QDateTime date = it->date.isValid() ? it->date : QDateTime::currentDateTime();
        info.tmz_date.tm_sec = static_cast<uInt>(date.time().second());
        info.tmz_date.tm_min = static_cast<uInt>(date.time().minute());
        info.tmz_date.tm_hour = static_cast<uInt>(date.time().hour());
        info.tmz_date.tm_mday = static_cast<uInt>(date.date().day());
        info.tmz_date.tm_mon = static_cast<uInt>(date.date().month() - 1);
        info.tmz_date.tm_year = static_cast<uInt>(date.date().year());
        info.external_fa = (UnixRegular | 0644) << 16;
        const QByteArray name = it.key().toUtf8();
        const bool large = it->contents.size() >= 0xffffffffLL;
        ok = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                     nullptr, 0, (MadeByUnix << 8) | 45, 1 << 11, large ? 1 : 0) == ZIP_OK;
        if (ok && !it->contents.isEmpty())
            ok = zipWriteInFileInZip(zip, it->contents.constData(), static_cast<unsigned>(it->contents.size())) ==
                 ZIP_OK;
        if (ok)
            ok = zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            *error = QStringLiteral("“%1” could not be added to the archive.").arg(it.key());
    }
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        ok = false;
        *error = QStringLiteral("The archive “%1” could not be completed.").arg(path);
    }
    if (ok && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        *error = QStringLiteral("The archive could not be saved as “%1”.").arg(path);
    }
    if (!ok)
        QFile::remove(fresh);
    return ok;
}

bool ZipArchive::read(const QString& path, PackageMembers* members, QString* error)
{
    members->clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("“%1” is not a zipped project archive.").arg(path);
        return false;
    }
    Reader reader(path);
    if (!reader.file) {
        *error = QStringLiteral("“%1” is not a zipped project archive, or it is damaged.").arg(path);
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(reader.file, &global) != UNZ_OK || global.number_entry > MaxEntries) {
        *error = QStringLiteral("“%1” holds more entries than a document may.").arg(path);
        return false;
    }
    // The whole archive is checked before a byte is unpacked.
    struct Entry {
        QString name;
        qint64 size;
    };
    std::vector<Entry> entries;
    qint64 total = 0;
    int status = unzGoToFirstFile(reader.file);
    while (status == UNZ_OK) {
        unz_file_info64 entry{};
        char name[4096];
        if (unzGetCurrentFileInfo64(reader.file, &entry, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
            *error = QStringLiteral("“%1” is damaged.").arg(path);
            return false;
        }
        const QString entryName = QString::fromUtf8(name, qstrnlen(name, sizeof(name)));
        // Writers disagree on where they note the host, so the Unix kind
        // is read whatever host the entry names: only files and folders pass.
        const unsigned long unixType = (entry.external_fa >> 16) & UnixTypeMask;
        if (unixType == UnixSymlink) {
            *error = QStringLiteral("“%1” is refused: the entry “%2” is a link.").arg(path, entryName);
            return false;
        }
        if (unixType != 0 && unixType != UnixRegular && unixType != UnixFolder) {
            *error = QStringLiteral("“%1” is refused: the entry “%2” is no plain file.").arg(path, entryName);
            return false;
        }
        if (const QString problem = entryProblem(entryName); !problem.isEmpty()) {
            *error = QStringLiteral("“%1” is refused: %2.").arg(path, problem);
            return false;
        }
        const bool folder = entryName.endsWith(QLatin1Char('/'));
        const qint64 size = static_cast<qint64>(entry.uncompressed_size);
        total += size;
        if (size < 0 || total > MaxTotalUncompressed ||
            (size > (qint64(1) << 20) && size / std::max<qint64>(1, qint64(entry.compressed_size)) > MaxCompressionRatio)) {
            *error = QStringLiteral("“%1” is refused: it unpacks to more than a document may hold.").arg(path);
            return false;
        }
        if (!folder)
            entries.push_back({entryName, size});
        status = unzGoToNextFile(reader.file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        *error = QStringLiteral("“%1” is damaged.").arg(path);
        return false;
    }
    status = unzGoToFirstFile(reader.file);
    for (std::size_t i = 0; status == UNZ_OK; status = unzGoToNextFile(reader.file)) {
        unz_file_info64 entry{};
        char name[4096];
        unzGetCurrentFileInfo64(reader.file, &entry, name, sizeof(name), nullptr, 0, nullptr, 0);
        if (QByteArray(name).endsWith('/'))
            continue;
        const Entry& expected = entries[i++];
        if (unzOpenCurrentFile(reader.file) != UNZ_OK) {
            *error = QStringLiteral("“%1” in “%2” could not be unpacked.").arg(expected.name, path);
            return false;
        }
        // The stated size is a claim: never read past it, and a shorter
        // entry is damage.
        QByteArray contents(expected.size, Qt::Uninitialized);
        qint64 done = 0;
        while (done < expected.size) {
            const int chunk = static_cast<int>(std::min<qint64>(expected.size - done, 1 << 20));
            const int got = unzReadCurrentFile(reader.file, contents.data() + done, static_cast<unsigned>(chunk));
            if (got <= 0)
                break;
            done += got;
        }
        char extra = 0;
        const bool longer = unzReadCurrentFile(reader.file, &extra, 1) > 0;
        const bool crcOk = unzCloseCurrentFile(reader.file) == UNZ_OK;
        if (done != expected.size || longer || !crcOk) {
            *error = QStringLiteral("“%1” in “%2” is damaged.").arg(expected.name, path);
            return false;
        }
        PackageMember member;
        member.contents = contents;
        const tm_unz& t = entry.tmu_date;
        member.date = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
        members->insert(expected.name, member);
    }
    return true;
}

bool ZipArchive::extract(const QString& path, const QString& destination, QString* error)
{
    if (QFileInfo::exists(destination)) {
        *error = QStringLiteral("“%1” exists already; the archive was not unpacked over it.").arg(destination);
        return false;
    }
    PackageMembers members;
    if (!read(path, &members, error))
        return false;
    return PackageFolder::write(destination, members, error);
}

bool ZipArchive::extractOver(const QString& path, const QString& destination, QString* error)
{
    PackageMembers members;
    if (!read(path, &members, error))
        return false;
    PackageMembers existing;
    if (QFileInfo(destination).isDir() && !PackageFolder::read(destination, &existing, error))
        return false;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        existing.insert(it.key(), it.value());
    return PackageFolder::write(destination, existing, error);
}
