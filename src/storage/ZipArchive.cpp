/*
 * Packs a package's members into one zip file and unpacks such files into folders, within limits
 * on names, entry count and size. Both directions build under a fresh name beside the target and
 * move the result into place last, so a failure while packing or unpacking leaves what stood there
 * untouched. Unpacking walks the archive twice: the first pass judges the headers, the second
 * reads them again and writes the data in pieces. The checking helpers return the problem as text,
 * empty when there is none; the others fill `error` and return false.
 */
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>

namespace {

// Unix file kinds in the high half of an entry's external attributes.
constexpr unsigned long UnixTypeMask = 0170000;
// These kinds are compared after masking, so the permission bits beside them play no part.
constexpr unsigned long UnixSymlink = 0120000;
constexpr unsigned long UnixRegular = 0100000;
constexpr unsigned long UnixFolder = 0040000;
// The host number that goes into the high byte of an entry's “version made by” field; it tells
// readers to take the high half of the attributes as a Unix mode.
constexpr int MadeByUnix = 3;

// An entry's name as a message shows it: a name of thousands of bytes
// would bury the message.
QString shown(const QString& name)
{
    constexpr qsizetype Longest = 80;
    return name.size() > Longest ? name.left(Longest) + QChar(0x2026) : name;
}

// Judges a name by its text alone, before a path is built from it. The returned text is a clause
// that unpackInto sets into its “is refused” message, hence the small first letter and no full
// stop.
QString entryProblem(const QString& name, const ZipLimits& limits)
{
    if (name.isEmpty())
        return QStringLiteral("an entry has no name");
    // Besides a leading “/”, a backslash anywhere and a colon as second character are refused,
    // since Windows reads them as a separator and a drive: “C:plan” is refused, and so is “a:b”.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("the entry “%1” has an absolute path").arg(shown(name));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("an entry's name holds control characters");
    // The length is noted but reported after the loop, so a name that is both too long and holds a
    // “..” part is reported for the latter.
    bool tooLong = name.toUtf8().size() > limits.maxNameBytes;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        // Whole parts are compared, so “a/../b” is refused while “a..b/c” passes.
        if (part == QStringLiteral(".."))
            return QStringLiteral("the entry “%1” leads outside the document").arg(shown(name));
        tooLong = tooLong || part.toUtf8().size() > limits.maxPartBytes;
    }
    if (tooLong)
        return QStringLiteral("the entry “%1” has a name too long for a file").arg(shown(name));
    return {};
}

// Closes the archive on whichever path unpackInto returns. `file` is null when the path could not
// be opened as a zip, and has to be tested before use.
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

// What the central directory says of one entry.
struct Entry {
    QString name;
    bool folder = false;
    // The unpacked size as the header claims it; unpackEntry holds the data against it.
    qint64 size = 0;
    QDateTime date;
};

// The current entry's header, its name read whole whatever its length (a
// zip allows 65,535 bytes), or a problem with it.
QString readEntry(unzFile file, Entry* entry, const ZipLimits& limits)
{
    unz_file_info64 info{};
    // The first call asks just for the fixed fields, which give the name's length; the second
    // fills a buffer of exactly that length, so the name is not cut off.
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return QStringLiteral("it is damaged");
    QByteArray name(static_cast<qsizetype>(info.size_filename), Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(file, nullptr, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return QStringLiteral("it is damaged");
    entry->name = QString::fromUtf8(name);
    // Writers disagree on where they note the host, so the Unix kind is read
    // whatever host the entry names: only files and folders pass.
    const unsigned long unixType = (info.external_fa >> 16) & UnixTypeMask;
    if (unixType == UnixSymlink)
        return QStringLiteral("the entry “%1” is a link").arg(shown(entry->name));
    // Kind 0 passes, as archives written without Unix modes carry none. Devices, pipes and sockets
    // have other kinds and end here.
    if (unixType != 0 && unixType != UnixRegular && unixType != UnixFolder)
        return QStringLiteral("the entry “%1” is no plain file").arg(shown(entry->name));
    if (const QString problem = entryProblem(entry->name, limits); !problem.isEmpty())
        return problem;
    // Compared as unsigned before the cast below: a claim past the range of qint64 would turn
    // negative there and slip under the limit. It also keeps the sum in checkEntries from
    // overflowing, as no single addend exceeds the total allowed.
    if (info.uncompressed_size > quint64(limits.maxTotalBytes))
        return QStringLiteral("it unpacks to more than a document may hold");
    // A trailing “/” marks a folder in a zip; the Unix kind is not consulted for this.
    entry->folder = entry->name.endsWith(QLatin1Char('/'));
    entry->size = static_cast<qint64>(info.uncompressed_size);
    const tm_unz& t = info.tmu_date;
    // minizip counts months from 0 and QDate from 1, so March arrives as 2 and becomes 3.
    entry->date = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                            QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
    return {};
}

// Every entry of the archive, checked as a whole before a byte is unpacked:
// names, kinds, the number of entries, the bytes they claim in all and per
// byte of archive.
QString checkEntries(unzFile file, qint64 archiveBytes, const ZipLimits& limits)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return QStringLiteral("it is damaged");
    // A cheap refusal before the walk, based on the count the archive states of itself.
    if (global.number_entry > quint64(limits.maxEntries))
        return QStringLiteral("it holds more entries than a document may");
    qint64 count = 0;
    qint64 total = 0;
    int status = unzGoToFirstFile(file);
    for (; status == UNZ_OK; status = unzGoToNextFile(file)) {
        // The stated count is a claim too.
        if (++count > limits.maxEntries)
            return QStringLiteral("it holds more entries than a document may");
        Entry entry;
        if (const QString problem = readEntry(file, &entry, limits); !problem.isEmpty())
            return problem;
        // Checked after each addition, so the walk ends at the entry that passes the limit.
        total += entry.size;
        if (total > limits.maxTotalBytes)
            return QStringLiteral("it unpacks to more than a document may hold");
    }
    // The walk has to end by reaching the end of the list; another status means that an entry's
    // header could not be read.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return QStringLiteral("it is damaged");
    // Small totals are exempt up to ratioFreeBytes, as short repetitive files may shrink very far.
    // Above that, with a ratio of 100 for example, an archive of 1,000 bytes may claim 100,000
    // bytes and not one more.
    if (total > limits.ratioFreeBytes && total > archiveBytes * limits.maxCompressionRatio)
        return QStringLiteral("it unpacks to more than %1 times its own size").arg(limits.maxCompressionRatio);
    return {};
}

// Unpacks the current entry into `folder` a piece at a time. The size the
// header states is a claim: nothing past it is written, and an entry that
// is shorter, longer or fails its check sum is damage.
bool unpackEntry(unzFile file, const Entry& entry, const QString& folder, const QString& archive, QByteArray& buffer,
                 QString* error)
{
    // Sets the message and gives false, so that a failing step can return it directly.
    const auto damaged = [&] {
        *error = QStringLiteral("“%1” in “%2” is damaged.").arg(shown(entry.name), archive);
        return false;
    };
    if (unzOpenCurrentFile(file) != UNZ_OK)
        return damaged();
    QFile out;
    if (!PackageFolder::openFile(folder, entry.name, &out, error)) {
        unzCloseCurrentFile(file);
        return false;
    }
    qint64 done = 0;
    // An entry of size 0 skips the loop and still leaves an empty file.
    while (done < entry.size) {
        // Bounded by what is left of the claimed size as well as by the buffer: with 70,000 bytes
        // claimed and a buffer of 65,536, the pieces are at most 65,536 and then 4,464.
        const int chunk = static_cast<int>(std::min<qint64>(entry.size - done, buffer.size()));
        const int got = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(chunk));
        // An early end and a read error both just leave the loop; `done` then falls short of the
        // size and the entry counts as damaged.
        if (got <= 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            *error = QStringLiteral("“%1” could not be written: %2").arg(shown(entry.name), out.errorString());
            unzCloseCurrentFile(file);
            return false;
        }
        done += got;
    }
    char extra = 0;
    // One byte more is asked for: getting it means that the data runs past the claimed size.
    const bool longer = unzReadCurrentFile(file, &extra, 1) > 0;
    // minizip compares the check sum when the entry is closed, and just for entries read to their
    // end, so the result of closing must be looked at after the reads.
    const bool sumOk = unzCloseCurrentFile(file) == UNZ_OK;
    if (done != entry.size || longer || !sumOk)
        return damaged();
    return PackageFolder::closeFile(out, entry.name, entry.date, error);
}

// Unpacks the whole archive `path` into the empty folder `folder`.
bool unpackInto(const QString& path, const QString& folder, const ZipLimits& limits, QString* error)
{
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
    // Runs to its end before the first file is written, so an archive with a bad last entry is
    // refused without unpacking the ones before it.
    if (const QString problem = checkEntries(reader.file, info.size(), limits); !problem.isEmpty()) {
        *error = QStringLiteral("“%1” is refused: %2.").arg(path, problem);
        return false;
    }
    // One buffer of 65,536 bytes serves the entries in turn; its size also keeps each piece within
    // an int.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (int status = unzGoToFirstFile(reader.file); status == UNZ_OK; status = unzGoToNextFile(reader.file)) {
        // The headers checked above, read again rather than held: an
        // archive's names could take much memory.
        Entry entry;
        if (const QString problem = readEntry(reader.file, &entry, limits); !problem.isEmpty()) {
            *error = QStringLiteral("“%1” is refused: %2.").arg(path, problem);
            return false;
        }
        // Folder entries are checked but not unpacked, so a folder that is empty in the archive is
        // not made here.
        if (!entry.folder && !unpackEntry(reader.file, entry, folder, path, buffer, error))
            return false;
    }
    return true;
}

// Copies the files of the package `from` that `to` does not hold into `to`,
// with their dates (the baseline list orders by them).
bool keepOtherFiles(const QString& from, const QString& to, QString* error)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    return PackageFolder::eachFile(from, [&](const QFileInfo& info, const QString& relative) {
        // What the archive brought wins over the old package's file of the same path.
        if (QFileInfo::exists(to + QLatin1Char('/') + relative))
            return true;
        QFile in(info.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("“%1” could not be read: %2").arg(info.filePath(), in.errorString());
            return false;
        }
        QFile out;
        if (!PackageFolder::openFile(to, relative, &out, error))
            return false;
        // read gives 0 at the end and -1 on failure. The loop lets -1 into its body, where it is
        // reported instead of passing for the end of the file.
        for (qint64 got = in.read(buffer.data(), buffer.size()); got != 0;
             got = in.read(buffer.data(), buffer.size())) {
            if (got < 0 || out.write(buffer.constData(), got) != got) {
                *error = QStringLiteral("“%1” could not be kept: %2")
                             .arg(relative, got < 0 ? in.errorString() : out.errorString());
                return false;
            }
        }
        return PackageFolder::closeFile(out, relative, info.lastModified(), error);
    });
}

} // namespace

// Writes the archive under a temporary name, closes it and renames it to `path`. The first failure
// sets the message, stops the adding of members and has the temporary file removed.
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
    // Same folder as the target, so the rename does not cross file systems. The leading dot hides
    // the file on Unix, and the random number, eight hex digits, keeps two saves from sharing a
    // name: “.Plan.zip.saving-0000beef”.
    const QString fresh = QStringLiteral("%1/.%2.saving-%3")
                              .arg(target.absolutePath(), target.fileName())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Cleared so that a later message does not quote an error left over from an earlier call.
    errno = 0;
    zipFile zip = zipOpen64(QFile::encodeName(fresh).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        *error = QStringLiteral("The archive could not be written in “%1”: %2.")
                     .arg(target.absolutePath(), qt_error_string(errno));
        return false;
    }
    // The system's word for the last failure, as minizip keeps none of its own.
    const auto reason = [] { return errno ? qt_error_string(errno) : QStringLiteral("the file could not be written"); };
    bool ok = true;
    for (auto it = members.cbegin(); ok && it != members.cend(); ++it) {
        zip_fileinfo info{};
        // A member without a valid date is stamped with the present time.
        const QDateTime date = it->date.isValid() ? it->date : QDateTime::currentDateTime();
        info.tmz_date.tm_sec = static_cast<uInt>(date.time().second());
        info.tmz_date.tm_min = static_cast<uInt>(date.time().minute());
        info.tmz_date.tm_hour = static_cast<uInt>(date.time().hour());
        info.tmz_date.tm_mday = static_cast<uInt>(date.date().day());
        info.tmz_date.tm_mon = static_cast<uInt>(date.date().month() - 1);
        info.tmz_date.tm_year = static_cast<uInt>(date.date().year());
        // The mode of a plain file, readable by everyone and writable by its owner, placed in the
        // high half where readEntry looks for it.
        info.external_fa = (UnixRegular | 0644) << 16;
        const QByteArray name = it.key().toUtf8();
        const bool large = it->contents.size() >= 0xffffffffLL;
        // The negative window bits ask for raw deflate data without a zlib header, as zip
        // requires. The last arguments give the Unix host with zip version 4.5, and flag bit 11,
        // which marks the name as UTF-8; without it readers may take “é” for characters of an old
        // code page.
        ok = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                     0, (MadeByUnix << 8) | 45, 1 << 11, large ? 1 : 0)
            == ZIP_OK;
        if (ok && !it->contents.isEmpty())
            ok = zipWriteInFileInZip(zip, it->contents.constData(), static_cast<unsigned>(it->contents.size()))
                == ZIP_OK;
        if (ok)
            ok = zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            *error = QStringLiteral("“%1” could not be added to the archive: %2.").arg(it.key(), reason());
    }
    // Stands left of && so that the handle is closed after a failed member too; the message
    // already set is then kept. Closing writes the central directory, so its failure means the
    // archive is incomplete.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        ok = false;
        *error = QStringLiteral("The archive “%1” could not be completed: %2.").arg(path, reason());
    }
    // Done after closing, when the file is whole. On POSIX systems the rename replaces an older
    // archive in one step.
    if (ok && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        *error = QStringLiteral("The archive could not be saved as “%1”: %2.").arg(path, reason());
    }
    if (!ok)
        QFile::remove(fresh);
    return ok;
}

// Unpacks into a place where nothing may stand yet. The destination is looked at before the work,
// to refuse early, and again after it, as unpacking can take a while.
bool ZipArchive::extract(const QString& path, const QString& destination, QString* error, const ZipLimits& limits)
{
    const auto exists = [&] {
        *error = QStringLiteral("“%1” exists already; the archive was not unpacked over it.").arg(destination);
        return false;
    };
    if (QFileInfo::exists(destination))
        return exists();
    const QString fresh = PackageFolder::freshFolderBeside(destination, error);
    if (fresh.isEmpty())
        return false;
    if (!unpackInto(path, fresh, limits, error)) {
        QDir(fresh).removeRecursively();
        return false;
    }
    // Made meanwhile by someone else: theirs, not ours to replace.
    if (QFileInfo::exists(destination)) {
        QDir(fresh).removeRecursively();
        return exists();
    }
    return PackageFolder::moveIntoPlace(fresh, destination, error);
}

// Unlike extract, accepts an existing destination and merges: the archive's files replace those of
// the same path, and files it does not hold are carried over.
bool ZipArchive::extractOver(const QString& path, const QString& destination, QString* error, const ZipLimits& limits)
{
    const QString fresh = PackageFolder::freshFolderBeside(destination, error);
    if (fresh.isEmpty())
        return false;
    // The order matters: keepOtherFiles skips what is already in the fresh folder, so the archive
    // has to be unpacked first. The old folder is just read here, and nothing is copied when the
    // unpacking failed or the destination is not a folder.
    if (!unpackInto(path, fresh, limits, error)
        || (QFileInfo(destination).isDir() && !keepOtherFiles(destination, fresh, error))) {
        QDir(fresh).removeRecursively();
        return false;
    }
    return PackageFolder::moveIntoPlace(fresh, destination, error);
}
