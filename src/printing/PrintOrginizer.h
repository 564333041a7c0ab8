#pragma once

#include "PrintInfo.h"
#include "PrintSettingsHeader.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class ProjectDocument;
class QPaintDevice;
class QPainter;

// What a page's header and footer read at the moment the page is drawn: the
// print copy's document, the file of the document the user opened (empty
// when it was never saved), the running job's page and page count, and the
// moment of printing.
struct PrintHeaderSource {
    const ProjectDocument* document = nullptr;
    QString mainFilePath;
    qint64 currentPage = 1;
    qint64 pageCount = 1;
    QDateTime now;
};

// Page geometry and page headers of one print or export job, for the chart,
// the outline and the network diagram. Stateless: every value comes from the
// job's PrintInfo, so the geometry follows each change the dialog makes.
// Every division is by a printable extent or a scale that PrintInfo keeps
// positive.
class PrintOrginizer {
public:
    // Where the job shows page n: the rectangle of the view, and where the
    // view's bounds origin goes for it.
    struct PageRect {
        QRectF rect;
        QPointF boundsOrigin;
    };

    // One header or footer part as laid out on the sheet: its box in the
    // sheet's drawing space (points / scale), text and alignment. A part
    // whose box is taller than the margin is not drawn.
    struct HeaderPart {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
        QRectF box;
        bool drawn = false;
    };
    using HeaderLayout = std::array<HeaderPart, 3>;

    // The paper less the margins, in points.
    static QSizeF printListSize(const PrintInfo& info);
    static double scalePrint(const PrintInfo& info) { return info.scalingFactor(); }
    // The view extent one page shows: printable extent / scale. A scale
    // that is not usable counts as 1.0.
    static double printWidth(const PrintInfo& info) { return printWidth(info, scalePrint(info)); }
    static double printHeight(const PrintInfo& info) { return printHeight(info, scalePrint(info)); }
    static double printWidth(const PrintInfo& info, double scale);
    static double printHeight(const PrintInfo& info, double scale);

    // Pages an extent takes on pages `page` long: the whole pages plus one
    // for a remainder, in double precision, a remainder under a billionth
    // of a page counting as none; at least 1, so that an empty content
    // still prints one page with its header and footer.
    static qint64 pagesAlong(double extent, double page);
    static qint64 columnsFromRect(const PrintInfo& info, const QRectF& rect, double scale);
    static qint64 rowsFromRect(const PrintInfo& info, const QRectF& rect, double scale);
    // Pages of the whole job at the job's scale: across times down.
    static qint64 pageCount(const PrintInfo& info, const QRectF& printFrame);

    // Page n (from 1) of `printFrame`, pages running across, then down;
    // clipped at the view's bounds (`boundsSize`, the view's frame / scale;
    // empty: not clipped). Nothing for a page outside the job.
    static std::optional<PageRect> rectForPage(const PrintInfo& info, const QRectF& printFrame,
                                               const QSizeF& boundsSize, qint64 page);

    // The texts a header identifier prints.
    static QString titleAttributeStringWithDocument(const ProjectDocument* document);
    static QString printTimeAttributeString(const QDateTime& now);
    static QString pageNumberAttributeString(const PrintHeaderSource& source);
    static QString pageCountAttributeString(const PrintHeaderSource& source);
    static QString pathFileAttributeStringWithDocument(const QString& mainFilePath);
    // The file's modification time; the moment of printing when there is no
    // file or it cannot be read. With the time of day when the project
    // shows it.
    static QString lastEditTimeAttributeStringWithDocument(const QString& mainFilePath, bool timeOfDay,
                                                           const QDateTime& now);
    // The text of a slot's first item; empty when the slot is empty, the
    // item is not "tags" or names no printable identifier.
    static QString attributeFromArray(const PrintHeaderSource& source, const PrintSettingsHeader::Slot& slot);

    // The header's (or, `footer`, the footer's) font: the system font at
    // 12 points on paper, whatever the scale.
    static QFont headerFont(const PrintInfo& info);
    // Lays out the three parts of a header or footer on the sheet, measured
    // on `device`. `indent` and `heightIndent` are the print view's 8 and 2.
    static HeaderLayout headerLayout(const PrintInfo& info, const std::array<QString, 3>& texts, bool footer,
                                     double indent, double heightIndent, QPaintDevice* device);
    // The lines of a part as drawn in its box: wrapped at word boundaries,
    // as many as the box's height holds (at least one); a line wider than
    // the box, and the last one when text remains, end in an ellipsis.
    static QStringList fittedLines(const QString& text, const QFont& font, QPaintDevice* device, double width,
                                   double height);
    // Draws the document's header or footer of the current page; the
    // painter draws in the sheet's space (points / scale).
    static void drawHeader(QPainter& painter, const PrintInfo& info, const PrintHeaderSource& source, bool footer,
                           double indent = 8.0, double heightIndent = 2.0);
};
