#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What File > Export can write, by the index of the format popup.
enum class ExportFormat { MicrosoftProject = 0, Archive = 1, PDF = 2, PNG = 3, TIFF = 4, JPEG = 5 };

// What a picture or PDF shows, by the index of the content popup.
enum class ExportContent { GanttChartAndOutline = 0, GanttChart = 1, Outline = 2, NetworkDiagram = 3 };

// What the writers of this build and this document can do; each text says
// why something cannot be written, empty when it can.
struct ExportAvailability {
    // The zipped archive is made from the document's package, which an
    // untitled document does not have yet.
    bool documentSaved = true;
    // TIFF needs Qt's image-formats plugin.
    bool tiffWritable = true;
    QString chartPictures;
    QString networkPictures;
};

// The export's formats and the rules that keep the file name, the chosen
// format and the target file in agreement. No widgets: the export dialog
// asks these.
class ExportFormats {
public:
    static constexpr int FormatCount = 6;
    static constexpr int ContentCount = 4;

    // The file-name extensions and the format popup's titles, by format
    // index. The titles are shown as they stand, not translated.
    static QStringList fileTypesArray();
    static QStringList buttonItems();
    // The content popup's titles (English, the translation key).
    static QStringList contentTitles();

    static ExportFormat formatFromIndex(int index);
    // Any index but those of the chart alone, the outline and the network
    // diagram means the chart with the outline.
    static ExportContent contentFromIndex(int index);
    static QString extension(ExportFormat format);
    // The file dialog's filter, with the short spellings "jpg" and "tif".
    static QString nameFilter(ExportFormat format);
    // PDF and the three image formats, which draw a content.
    static bool isPicture(ExportFormat format);
    // The picture writers' format type: 1 PDF, 2 PNG, 3 TIFF, 4 JPEG;
    // 0 for the others, which are not pictures.
    static int formatType(ExportFormat format);
    // The chart and outline writer's print content type: 0 the outline,
    // 1 the chart alone, 2 both; -1 for the network diagram, which has a
    // writer of its own.
    static int printContentType(ExportContent content);

    // The format a file name's extension names (any case; "jpg" and "tif"
    // too), or none.
    static std::optional<ExportFormat> formatForFileName(const QString& fileName);
    // The name with the format's extension: a known extension is replaced,
    // any other text after a dot stays part of the name. A name whose
    // extension already names the format keeps its spelling; no name stays
    // none.
    static QString fileNameWithFormat(const QString& fileName, ExportFormat format);

    // Why the format (with the content, for pictures) cannot be written;
    // empty when it can.
    static QString formatUnavailable(ExportFormat format, const ExportAvailability& availability);
    static QString contentUnavailable(ExportContent content, const ExportAvailability& availability);
    static QString exportUnavailable(ExportFormat format, ExportContent content,
                                     const ExportAvailability& availability);

    // Why the export may not write `target` (an absolute path): no file
    // name, a folder, a folder that does not exist, or the document's own
    // file or anything inside its package (`documentPath`, empty for an
    // untitled document). Empty when it may; an existing file is still
    // asked about (`asksToReplace`).
    static QString refusal(const QString& target, const QString& documentPath);
    static bool asksToReplace(const QString& target);
};
