/*
 * Answers questions about export formats, contents, file names and targets from one constant table
 * and the file system. The enum values serve as table and popup indexes, so the enums, the table
 * and the title lists must keep the same order. Reading and rewriting a file name both rely on
 * formatForFileName(), which keeps the accepted spellings the same. The availability functions and
 * refusal() answer with a text to show, empty when there is no objection. Nothing here keeps state
 * or writes a file.
 */
#include "ExportFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <array>

namespace {

// Extensions are stored without the dot. A null short spelling means there is none, and a
// formatType of 0 marks a format that is not a picture.
struct FormatRow {
    ExportFormat format;
    const char* title;
    const char* extension;
    // Another spelling of the extension that names the same format.
    const char* shortExtension;
    int formatType;
};

// Rows follow the enum's values because row() indexes without searching: TIFF is 4, so it must be
// the fifth row. The array's size rejects a surplus row at compile time, but not a missing or
// swapped one.
constexpr std::array<FormatRow, ExportFormats::FormatCount> Formats{{
    {ExportFormat::MicrosoftProject, "Microsoft Project (XML)", "xml", nullptr, 0},
    {ExportFormat::Archive, "Corvane Archive (cvpz)", "cvpz", nullptr, 0},
    {ExportFormat::PDF, "Portable Document Format (PDF)", "pdf", nullptr, 1},
    {ExportFormat::PNG, "PNG image", "png", nullptr, 2},
    {ExportFormat::TIFF, "TIFF image", "tiff", "tif", 3},
    {ExportFormat::JPEG, "JPEG image", "jpeg", "jpg", 4},
}};

const FormatRow& row(ExportFormat format)
{
    return Formats[static_cast<std::size_t>(format)];
}

// The extension after the last dot of the name's last path part, or empty.
QString extensionOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot does not start an extension: ".png" gives none, while "plan.v2.png" gives
    // "png".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

// The path as the file system names it: links and ".." of the part that
// exists resolved, the rest appended.
QString resolved(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList rest;
    // Bounds the walk when links point at each other: after 40 hops a link is treated like any
    // other missing name.
    int links = 0;
    // Climbs to the nearest ancestor that exists and keeps the names passed. If only /a exists,
    // /a/b/c.png leaves /a with "b" and "c.png" in the list, joined again below.
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        // A link whose target is not there yet: writing through it makes
        // that target, so the target is where the file goes.
        if (info.isSymLink() && ++links <= 40) {
            // Names already gathered stay in the list, since they belong beneath the link's
            // target.
            info = QFileInfo(QDir::cleanPath(info.symLinkTarget()));
            continue;
        }
        rest.prepend(info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    // canonicalFilePath() is empty for a path that does not exist, hence the other branch.
    QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString& part : rest)
        base = QDir(base).filePath(part);
    return QDir::cleanPath(base);
}

} // namespace

QStringList ExportFormats::fileTypesArray()
{
    QStringList types;
    for (const FormatRow& format : Formats)
        types << QString::fromLatin1(format.extension);
    return types;
}

QStringList ExportFormats::buttonItems()
{
    QStringList titles;
    for (const FormatRow& format : Formats)
        titles << QString::fromLatin1(format.title);
    return titles;
}

QStringList ExportFormats::contentTitles()
{
    return {QStringLiteral("Gantt Chart & Outline"), QStringLiteral("Gantt Chart"), QStringLiteral("Outline"),
            QStringLiteral("Network Diagram")};
}

ExportFormat ExportFormats::formatFromIndex(int index)
{
    // The caller must pass 0 to 5; unlike contentFromIndex(), there is no value to fall back on.
    Q_ASSERT(index >= 0 && index < FormatCount);
    return static_cast<ExportFormat>(index);
}

ExportContent ExportFormats::contentFromIndex(int index)
{
    // Both -1 and 4 give the chart with the outline, just as 0 does.
    return index >= 1 && index < ContentCount ? static_cast<ExportContent>(index) : ExportContent::GanttChartAndOutline;
}

QString ExportFormats::extension(ExportFormat format)
{
    return QString::fromLatin1(row(format).extension);
}

QString ExportFormats::nameFilter(ExportFormat format)
{
    const FormatRow& r = row(format);
    QString patterns = QStringLiteral("*.") + QString::fromLatin1(r.extension);
    if (r.shortExtension)
        patterns += QStringLiteral(" *.") + QString::fromLatin1(r.shortExtension);
    // For JPEG this gives "JPEG image (*.jpeg *.jpg)".
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(r.title), patterns);
}

bool ExportFormats::isPicture(ExportFormat format)
{
    return row(format).formatType != 0;
}

int ExportFormats::formatType(ExportFormat format)
{
    return row(format).formatType;
}

int ExportFormats::printContentType(ExportContent content)
{
    // These numbers differ from the popup's, where the outline is 2 and not 0, so a cast would not
    // do. With no default label, a compiler can warn when a new content is not handled.
    switch (content) {
    case ExportContent::Outline:
        return 0;
    case ExportContent::GanttChart:
        return 1;
    case ExportContent::GanttChartAndOutline:
        return 2;
    case ExportContent::NetworkDiagram:
        break;
    }
    return -1;
}

std::optional<ExportFormat> ExportFormats::formatForFileName(const QString& fileName)
{
    const QString extension = extensionOf(fileName);
    if (extension.isEmpty())
        return std::nullopt;
    for (const FormatRow& format : Formats)
        if (extension.compare(QLatin1String(format.extension), Qt::CaseInsensitive) == 0
            || (format.shortExtension
                && extension.compare(QLatin1String(format.shortExtension), Qt::CaseInsensitive) == 0))
            return format.format;
    return std::nullopt;
}

QString ExportFormats::fileNameWithFormat(const QString& fileName, ExportFormat format)
{
    const std::optional<ExportFormat> named = formatForFileName(fileName);
    // An empty optional never equals a format, so a name without a known extension goes on to get
    // one.
    if (named == format || QFileInfo(fileName).fileName().isEmpty())
        return fileName;
    QString stem = fileName;
    // The extra character is the dot: "plan.tif" loses four characters and becomes "plan.png" for
    // PNG. "plan.v2" names no known format, loses nothing and becomes "plan.v2.png".
    if (named)
        stem.chop(extensionOf(fileName).size() + 1);
    return stem + u'.' + extension(format);
}

QString ExportFormats::formatUnavailable(ExportFormat format, const ExportAvailability& availability)
{
    // The first two formats are settled inside the switch. Pictures go on to the shared test after
    // it, TIFF only once its plugin is there; when neither kind of content can be drawn, the
    // chart's reason is the one given.
    switch (format) {
    case ExportFormat::MicrosoftProject:
        return {};
    case ExportFormat::Archive:
        return availability.documentSaved ? QString()
                                          : QObject::tr("The archive is made from the saved document: save it first.");
    case ExportFormat::TIFF:
        if (!availability.tiffWritable)
            return QObject::tr("TIFF images cannot be written: Qt's image-formats plugin for TIFF is not "
                               "installed.");
        break;
    case ExportFormat::PDF:
    case ExportFormat::PNG:
    case ExportFormat::JPEG:
        break;
    }
    // A picture format is offered while at least one content can be drawn.
    if (!availability.chartPictures.isEmpty() && !availability.networkPictures.isEmpty())
        return availability.chartPictures;
    return {};
}

QString ExportFormats::contentUnavailable(ExportContent content, const ExportAvailability& availability)
{
    return content == ExportContent::NetworkDiagram ? availability.networkPictures : availability.chartPictures;
}

QString ExportFormats::exportUnavailable(ExportFormat format, ExportContent content,
                                         const ExportAvailability& availability)
{
    // The format's own reason comes before the content's, and the content is not considered for
    // formats that are not pictures.
    const QString formatReason = formatUnavailable(format, availability);
    if (!formatReason.isEmpty() || !isPicture(format))
        return formatReason;
    return contentUnavailable(content, availability);
}

QString ExportFormats::refusal(const QString& target, const QString& documentPath)
{
    const QFileInfo info(target);
    if (target.trimmed().isEmpty() || info.fileName().isEmpty())
        return QObject::tr("Type a name for the exported file.");
    // Tested before the plain folder check, because a package that is a directory would otherwise
    // be refused merely as a folder.
    if (!documentPath.isEmpty()) {
        // Both paths are resolved the same way, so a target that reaches the document through a
        // link or ".." still compares equal.
        const QString own = resolved(documentPath);
        const QString written = resolved(target);
        if (written == own)
            return QObject::tr("“%1” is the document’s own file; export to another file.").arg(target);
        // The added slash keeps neighbours apart: for /d/plan, /d/plan/a.png is inside but
        // /d/plan2.png is not.
        if (written.startsWith(own + u'/'))
            return QObject::tr("“%1” is inside the document’s package; export to a place outside it.").arg(target);
    }
    if (info.isDir())
        return QObject::tr("“%1” is a folder; choose a file name.").arg(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QObject::tr("The folder “%1” does not exist.").arg(info.absolutePath());
    return {};
}

bool ExportFormats::asksToReplace(const QString& target)
{
    const QFileInfo info(target);
    // A folder needs no question, as refusal() already turns it down.
    return info.exists() && !info.isDir();
}
