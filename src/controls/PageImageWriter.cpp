#include "PageImageWriter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <QObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// One output image: which page, which part of it (points) and its pixels.
struct ImageTile {
    int page = 0;
    QRectF area;
    QSize pixels;
    QString path;
};

QString notExported(const QString& path, const QString& why)
{
    return QObject::tr("“%1” was not exported: %2").arg(QDir::toNativeSeparators(path), why);
}

QString nativeList(const QStringList& paths)
{
    if (paths.isEmpty())
        return QObject::tr("none");
    QStringList shown;
    for (const QString& path : paths)
        shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)));
    return shown.join(QStringLiteral(", "));
}

// The process's file mode mask, read from the kernel's status of the
// process; where that cannot be read, by setting it and setting it back.
mode_t fileModeMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return static_cast<mode_t>(mask & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What a new file gets under the process's file mode mask.
QFileDevice::Permissions permissionsForNewFile()
{
    const mode_t mask = fileModeMask();
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

// Tiles are cut in whole pixels so that neighbours neither overlap nor leave
// a seam.
std::vector<ImageTile> imageTiles(const QList<PageImageWriter::Page>& pages, qreal ratio, const QString& filePath)
{
    std::vector<ImageTile> tiles;
    for (int page = 0; page < pages.size(); ++page) {
        const QSizeF size = pages.at(page).size;
        const QSizeF pixels(std::max(1.0, std::ceil(size.width() * ratio)),
                            std::max(1.0, std::ceil(size.height() * ratio)));
        for (const QRectF& tile : PageImageWriter::tiles(pixels, PageImageWriter::maximumImageSide)) {
            ImageTile out;
            out.page = page;
            out.area = QRectF(tile.topLeft() / ratio, tile.size() / ratio);
            out.pixels = tile.size().toSize();
            out.path = PageImageWriter::pagePath(filePath, static_cast<int>(tiles.size()));
            tiles.push_back(out);
        }
    }
    return tiles;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const char* data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    appendBigEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(size + 4))));
}

// The PNG row filter for a row: "up" (the difference from the row above)
// where the row repeats the one above, which then deflates to nothing, else
// the one of "sub" (the difference from the pixel before) and "up" with the
// smaller sum of differences, the measure PNG encoders commonly use.
// `filtered` gets the filter's number and the filtered bytes; a repeated
// row leaves it alone and returns false: its filtered bytes are "up" and
// zeros.
bool filterRow(const uchar* row, const uchar* above, qsizetype bytes, std::vector<uchar>& filtered)
{
    constexpr int pixelBytes = 3;
    if (above && std::memcmp(row, above, std::size_t(bytes)) == 0)
        return false;
    uchar* out = filtered.data() + 1;
    const auto magnitude = [](uchar difference) { return difference < 128 ? difference : 256 - difference; };
    quint64 sub = 0;
    quint64 up = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        sub += magnitude(uchar(row[i] - (i >= pixelBytes ? row[i - pixelBytes] : 0)));
        if (above)
            up += magnitude(uchar(row[i] - above[i]));
    }
    if (above && up < sub) {
        filtered[0] = 2;
        for (qsizetype i = 0; i < bytes; ++i)
            out[i] = uchar(row[i] - above[i]);
    } else {
        filtered[0] = 1;
        for (qsizetype i = 0; i < bytes; ++i)
            out[i] = uchar(row[i] - (i >= pixelBytes ? row[i - pixelBytes] : 0));
    }
    return true;
}

// The zlib checksum of `count` zeros after `checksum`'s data, worked out
// rather than summed: repeated rows are most of a page.
uLong adler32OfZeros(uLong checksum, quint64 count)
{
    constexpr quint64 base = 65521;
    const quint64 low = checksum & 0xffff;
    const quint64 high = (checksum >> 16) + (count % base) * low;
    return uLong((high % base) << 16 | low);
}

// Eight-bit RGB, each row filtered by `filterRow` and deflated with run
// lengths only: filtered pages are mostly runs of zeros, which this finds
// nearly as well as a full search at a fraction of the time. The stream's
// checksum is kept here, so that repeated rows need no summing. Empty when
// zlib fails.
QByteArray pngData(const QImage& source)
{
    const QImage image =
        source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    // Bit depth 8, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.append("\x08\x02\x00\x00\x00", 5);
    appendChunk(out, "IHDR", header.constData(), header.size());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray density;
        appendBigEndian(density, quint32(image.dotsPerMeterX()));
        appendBigEndian(density, quint32(image.dotsPerMeterY()));
        density.append('\x01'); // per metre
        appendChunk(out, "pHYs", density.constData(), density.size());
    }

    // A raw deflate stream inside zlib's header (32 KB window, fastest) and
    // checksum.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return {};
    QByteArray deflated("\x78\x01", 2);
    uLong checksum = adler32(0, nullptr, 0);
    const qsizetype rowBytes = qsizetype(image.width()) * 3;
    std::vector<uchar> row(std::size_t(rowBytes) + 1, 0);
    std::vector<uchar> repeated(std::size_t(rowBytes) + 1, 0);
    repeated[0] = 2;
    constexpr qsizetype bufferSize = 1 << 18;
    std::vector<char> buffer(bufferSize);
    bool failed = false;
    for (int y = 0; y < image.height() && !failed; ++y) {
        const bool own = filterRow(image.constScanLine(y), y > 0 ? image.constScanLine(y - 1) : nullptr, rowBytes, row);
        const std::vector<uchar>& filtered = own ? row : repeated;
        if (own) {
            checksum = adler32(checksum, filtered.data(), uInt(filtered.size()));
        } else {
            checksum = adler32(checksum, filtered.data(), 1);
            checksum = adler32OfZeros(checksum, quint64(rowBytes));
        }
        stream.next_in = const_cast<Bytef*>(filtered.data());
        stream.avail_in = uInt(filtered.size());
        const int flush = y + 1 == image.height() ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            deflated.append(buffer.data(), bufferSize - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    if (failed)
        return {};
    appendBigEndian(deflated, quint32(checksum));
    for (qsizetype at = 0; at < deflated.size(); at += bufferSize)
        appendChunk(out, "IDAT", deflated.constData() + at, std::min(bufferSize, deflated.size() - at));
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

// Whether every pixel of a rendered tile is the white it was cleared to.
bool wholeWhite(const QImage& image)
{
    if (image.format() != QImage::Format_RGB888)
        return false;
    const std::vector<uchar> white(std::size_t(image.width()) * 3, 0xff);
    for (int y = 0; y < image.height(); ++y)
        if (std::memcmp(image.constScanLine(y), white.data(), white.size()) != 0)
            return false;
    return true;
}

// Encoded images waiting beside their targets under hidden names; removed
// unless every one is put in place. Each is closed once written, so a
// thousand tiles hold no thousand open files.
class StagedFiles {
public:
    ~StagedFiles()
    {
        for (const auto& [staging, target] : m_files)
            QFile::remove(staging);
    }

    // Why the image could not be written, or empty.
    QString add(const QString& target, const QByteArray& bytes)
    {
        const QFileInfo info(target);
        QTemporaryFile file(info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
        if (!file.open())
            return file.errorString();
        // Named now: the name must outlive the object.
        const QString staging = file.fileName();
        file.setAutoRemove(false);
        m_files.emplace_back(staging, target);
        if (file.write(bytes) != bytes.size() || !file.flush())
            return file.errorString();
        // A temporary file is the owner's alone; the export is made as any
        // new file would be. Some file systems store no modes and refuse the
        // change: the file is written all the same.
        file.setPermissions(permissionsForNewFile());
        return {};
    }

    // Puts the files in place in order, naming each in `placed`; why the
    // next one could not be, or empty. The files not put in place are left
    // in `unplaced`.
    QString commit(QStringList* placed, QStringList* unplaced)
    {
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const auto& [staging, target] = m_files[i];
            std::error_code failed;
            // A rename replaces the target in one step: it never stands half written.
            std::filesystem::rename(staging.toStdString(), target.toStdString(), failed);
            if (failed) {
                for (std::size_t rest = i; rest < m_files.size(); ++rest)
                    unplaced->append(m_files[rest].second);
                return QString::fromStdString(failed.message());
            }
            placed->append(target);
        }
        m_files.clear();
        return {};
    }

private:
    std::vector<std::pair<QString, QString>> m_files;
};

// Paints the tile into `image`, which is reused while tiles keep its size:
// a full tile is 192 MB, whose pages the system would otherwise clear anew.
// `white` says the image is still wholly white from the tile before.
bool render(const PageImageWriter::Page& page, const ImageTile& tile, qreal ratio, QImage& image, bool white)
{
    // Three bytes a pixel: a full tile is 192 MB rather than 256.
    if (image.size() != tile.pixels) {
        image = QImage();
        image = QImage(tile.pixels, QImage::Format_RGB888);
        white = false;
    }
    if (image.isNull())
        return false;
    // JPEG has no transparency: pages go on white as a PDF viewer shows them.
    if (!white)
        image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    painter.translate(-tile.area.topLeft());
    painter.setClipRect(tile.area);
    if (page.paint)
        page.paint(painter, tile.area);
    return true;
}

QString stoppedMessage(const QString& path)
{
    return notExported(path, QObject::tr("the export was stopped. Nothing was written."));
}

enum class PdfPainted { Done, Failed, Stopped };

// Writes the pages through `painter` on `writer`, each tile one PDF page.
PdfPainted paintPdf(QPdfWriter& writer, const QList<PageImageWriter::Page>& pages,
                    const PageImageWriter::Progress& progress)
{
    int total = 0;
    for (const PageImageWriter::Page& page : pages)
        total += int(PageImageWriter::tiles(page.size, PageImageWriter::maximumPdfPageSide).size());
    if (progress && !progress(0, total))
        return PdfPainted::Stopped;
    int done = 0;
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    bool first = true;
    for (const PageImageWriter::Page& page : pages) {
        for (const QRectF& tile : PageImageWriter::tiles(page.size, PageImageWriter::maximumPdfPageSide)) {
            // PDF page sizes are whole points: rounded up, nothing is cut.
            const QSizeF sheet(std::max(1.0, std::ceil(tile.width())), std::max(1.0, std::ceil(tile.height())));
            writer.setPageSize(QPageSize(sheet, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (first) {
                if (!painter.begin(&writer))
                    return PdfPainted::Failed;
                first = false;
            } else if (!writer.newPage()) {
                return PdfPainted::Failed;
            }
            painter.save();
            painter.translate(-tile.topLeft());
            painter.setClipRect(tile);
            if (page.paint)
                page.paint(painter, tile);
            painter.restore();
            if (progress && !progress(++done, total))
                return PdfPainted::Stopped;
        }
    }
    return first || painter.end() ? PdfPainted::Done : PdfPainted::Failed;
}

} // namespace

QString PageImageWriter::pagePath(const QString& filePath, int page)
{
    if (page == 0)
        return filePath;
    const QFileInfo info(filePath);
    QString name = info.completeBaseName() + QStringLiteral(" %1").arg(page);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

QList<QRectF> PageImageWriter::tiles(const QSizeF& size, double maximumSide)
{
    QList<QRectF> result;
    if (size.width() <= 0 || size.height() <= 0 || maximumSide <= 0)
        return result;
    for (double y = 0; y < size.height(); y += maximumSide) {
        const double height = std::min(maximumSide, size.height() - y);
        for (double x = 0; x < size.width(); x += maximumSide)
            result.append(QRectF(x, y, std::min(maximumSide, size.width() - x), height));
    }
    return result;
}

QByteArray PageImageWriter::encodedImage(const QImage& image, const QByteArray& format)
{
    // Our encoder writes eight-bit RGB only, with no transparency, text or
    // colour space: anything else (deeper formats included) goes to Qt's.
    const bool eightBitRGB = image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32 ||
                             image.format() == QImage::Format_RGBX8888;
    if (format.compare("PNG", Qt::CaseInsensitive) == 0 && eightBitRGB && image.textKeys().isEmpty() &&
        !image.colorSpace().isValid())
        return pngData(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.constData()))
        return {};
    return bytes;
}

PageImageWriter::Result PageImageWriter::writeImages(const QList<Page>& pages, const QByteArray& format,
                                                     const QString& filePath, qreal devicePixelRatio,
                                                     const ReplaceQuestion& askReplace, const Progress& progress)
{
    Result result;
    if (pages.isEmpty()) {
        result.error = notExported(filePath, QObject::tr("there is nothing to draw."));
        return result;
    }
    if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
        result.error = notExported(filePath, QObject::tr("this build cannot write %1 images.")
                                                 .arg(QString::fromLatin1(format)));
        return result;
    }
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::vector<ImageTile> tiles = imageTiles(pages, ratio, filePath);

    QStringList existing;
    bool siblingExists = false;
    for (const ImageTile& tile : tiles) {
        const QFileInfo target(tile.path);
        if (target.isDir()) {
            result.error = notExported(tile.path, QObject::tr("a folder has that name."));
            return result;
        }
        if (target.exists()) {
            existing.append(tile.path);
            siblingExists = siblingExists || tile.path != filePath;
        }
    }
    // One question for all the files replaced; with no one to ask, the
    // chosen file alone may be replaced, its siblings never.
    if (askReplace ? !existing.isEmpty() && !askReplace(existing) : siblingExists) {
        result.cancelled = true;
        return result;
    }
    const int total = int(tiles.size());
    const auto stop = [&](int done) {
        if (!progress || progress(done, total))
            return false;
        result.stopped = true;
        result.error = stoppedMessage(filePath);
        return true;
    };
    if (stop(0))
        return result;

    // Each file is encoded into a file of its own beside its target, and all
    // are put in place only once every one is written.
    StagedFiles staged;
    QImage image;
    // A large diagram's tiles are mostly empty paper: one encoding per size,
    // and no clearing of an image left white.
    std::map<std::pair<int, int>, QByteArray> whiteTiles;
    bool white = false;
    for (int done = 0; done < total; ++done) {
        const ImageTile& tile = tiles[std::size_t(done)];
        if (!render(pages.at(tile.page), tile, ratio, image, white)) {
            result.error = notExported(tile.path, QObject::tr("there is not enough memory."));
            return result;
        }
        QByteArray bytes;
        white = wholeWhite(image);
        const std::pair<int, int> size(image.width(), image.height());
        if (white && whiteTiles.count(size))
            bytes = whiteTiles[size];
        else
            bytes = encodedImage(image, format);
        if (bytes.isEmpty()) {
            result.error = notExported(tile.path, QObject::tr("the image could not be encoded."));
            return result;
        }
        if (white)
            whiteTiles.emplace(size, bytes);
        if (const QString failed = staged.add(tile.path, bytes); !failed.isEmpty()) {
            result.error = notExported(tile.path, failed);
            return result;
        }
        if (stop(done + 1))
            return result;
    }
    QStringList unplaced;
    if (const QString failed = staged.commit(&result.written, &unplaced); !failed.isEmpty()) {
        // Some tiles may already stand in place: the user learns which.
        result.error = notExported(unplaced.front(), failed);
        result.error += QLatin1Char('\n') + QObject::tr("Written: %1.").arg(nativeList(result.written))
                        + QLatin1Char('\n') + QObject::tr("Not written: %1.").arg(nativeList(unplaced));
        return result;
    }
    result.ok = true;
    return result;
}

PageImageWriter::Result PageImageWriter::writeFormatType(const QList<Page>& pages, int formatType,
                                                         const QString& filePath, const ReplaceQuestion& askReplace,
                                                         const Progress& progress)
{
    static const char* const imageFormats[] = {"PNG", "TIFF", "JPEG"};
    if (formatType == 1)
        return writePdf(pages, filePath, progress);
    if (formatType >= 2 && formatType <= 4)
        return writeImages(pages, imageFormats[formatType - 2], filePath, 1.0, askReplace, progress);
    Result result;
    result.error = QObject::tr("“%1” was not exported: unknown picture format %2.")
                       .arg(QDir::toNativeSeparators(filePath))
                       .arg(formatType);
    return result;
}

PageImageWriter::Result PageImageWriter::writePdf(const QList<Page>& pages, const QString& filePath,
                                                  const Progress& progress)
{
    Result result;
    if (pages.isEmpty()) {
        result.error = notExported(filePath, QObject::tr("there is nothing to draw."));
        return result;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = notExported(filePath, file.errorString());
        return result;
    }
    PdfPainted painted = PdfPainted::Failed;
    {
        QPdfWriter writer(&file);
        painted = paintPdf(writer, pages, progress);
    }
    if (painted == PdfPainted::Stopped) {
        // The file there before, if any, stays as it was.
        file.cancelWriting();
        result.stopped = true;
        result.error = stoppedMessage(filePath);
        return result;
    }
    if (painted != PdfPainted::Done || file.error() != QFileDevice::NoError || !file.commit()) {
        result.error = notExported(filePath, painted == PdfPainted::Done ? file.errorString()
                                                                         : QObject::tr("the PDF could not be made."));
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    result.written.append(filePath);
    return result;
}

QByteArray PageImageWriter::pdfDataFromPages(const QList<Page>& pages)
{
    QByteArray data;
    if (pages.isEmpty())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (paintPdf(writer, pages, {}) != PdfPainted::Done)
            return {};
    }
    return data;
}

QList<PageImageWriter::Page> PageImageWriter::pages(const QList<QPicture>& pictures)
{
    QList<Page> pages;
    for (const QPicture& picture : pictures) {
        const QRect bounds = picture.boundingRect();
        pages.append({QSizeF(bounds.size()), [picture, bounds](QPainter& painter, const QRectF&) {
                          painter.translate(-bounds.topLeft());
                          painter.drawPicture(0, 0, picture);
                          painter.translate(bounds.topLeft());
                      }});
    }
    return pages;
}

QStringList PageImageWriter::pdfDataToImage(const QList<QPicture>& pictures, const QByteArray& format,
                                            const QString& filePath, qreal devicePixelRatio,
                                            const ReplaceQuestion& askReplace)
{
    return writeImages(pages(pictures), format, filePath, devicePixelRatio, askReplace).written;
}

QByteArray PageImageWriter::pdfData(const QList<QPicture>& pictures)
{
    return pdfDataFromPages(pages(pictures));
}
