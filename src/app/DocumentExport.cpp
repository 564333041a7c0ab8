/*
 * Writes a window's document in the chosen format and reports success, cancellation, an error or
 * notes in one Result. write() first asks whether the format and content are possible now, then
 * hands the work to the writer for that format. Picture and PDF exports run with a progress dialog
 * and share a counter across windows that lets one run at a time.
 */
#include "DocumentExport.h"

#include "CVDocument.h"
#include "CVZDocument.h"
#include "MainWindowController.h"
#include "NetworkDiagramExport.h"
#include "PrintView.h"
#include "XMLProjectDocument.h"

#include <QImageWriter>
#include <QObject>
#include <QScopeGuard>

DocumentExport::DocumentExport(MainWindowController& window)
    : m_window(window)
{
}

DocumentExport::~DocumentExport() = default;

ExportAvailability DocumentExport::availability() const
{
    ExportAvailability can;
    can.documentSaved = !m_window.document()->fileURL().isEmpty();
    can.tiffWritable = tiffWritable();
    return can;
}

// Falls back to the exported window when no other parent is set.
QWidget* DocumentExport::progressParent() const
{
    return m_progressParent ? m_progressParent.data() : &m_window;
}

bool DocumentExport::exportFrom(int printContentType, int formatType, const QString& fileURL, QString* error)
{
    ExportProgress progress(progressParent(), fileURL, m_progressDelay);
    const PageImageWriter::Result written = PrintView::exportDocument(
        *m_window.document(), printContentType, formatType, fileURL, m_replaceQuestion, progress.callback());
    *error = written.error;
    return written.ok;
}

bool DocumentExport::exportNetworkDiagram(int formatType, const QString& fileURL, QString* error)
{
    ExportProgress progress(progressParent(), fileURL, m_progressDelay);
    const PageImageWriter::Result written = NetworkDiagramExport::exportDiagram(
        *m_window.document(), formatType, fileURL, m_replaceQuestion, progress.callback());
    *error = written.error;
    return written.ok;
}

DocumentExport::Result DocumentExport::write(ExportFormat format, ExportContent content, const QString& path)
{
    Result result;
    // Checked before any writer runs, so a refused export leaves the target path untouched.
    if (const QString why = ExportFormats::exportUnavailable(format, content, availability()); !why.isEmpty()) {
        result.error = QObject::tr("“%1” was not exported: %2").arg(path, why);
        return result;
    }
    CVDocument& document = *m_window.document();
    switch (format) {
    case ExportFormat::MicrosoftProject: {
        const MSPExport::Result written = XMLProjectDocument::saveToFileWithUrl(path, document);
        // The writer's own error is returned as it stands, along with the notes on changed values.
        return {written.ok, written.error, written.notes};
    }
    case ExportFormat::Archive:
        result.ok = CVZDocument::save_CVPZ_Format(document, path, &result.error);
        break;
    case ExportFormat::PDF:
    case ExportFormat::PNG:
    case ExportFormat::TIFF:
    case ExportFormat::JPEG: {
        // The progress dialog holds only its own window: an export asked for
        // from another one would run inside this one's and could write over
        // the files this one has yet to put in place.
        if (s_picturesUnderWay > 0) {
            result.error = QObject::tr("“%1” was not exported: another export is under way.").arg(path);
            return result;
        }
        // Raised only after the check above, and lowered by the guard on every way out, an
        // exception included. A count left at 1 would refuse all later picture exports.
        ++s_picturesUnderWay;
        const auto done = qScopeGuard([] { --s_picturesUnderWay; });
        result.ok = content == ExportContent::NetworkDiagram
            ? exportNetworkDiagram(ExportFormats::formatType(format), path, &result.error)
            : exportFrom(ExportFormats::printContentType(content), ExportFormats::formatType(format), path,
                         &result.error);
        // A failure without a message means the user cancelled. It returns here because the
        // wording added below would turn the empty error into a message.
        result.cancelled = !result.ok && result.error.isEmpty();
        return result;
    }
    }
    // Only the archive format gets this far.
    if (!result.ok)
        result.error = QObject::tr("“%1” was not exported: %2").arg(path, result.error);
    return result;
}

// Depends on the image plugins Qt finds at run time, so it is asked rather than assumed.
bool DocumentExport::tiffWritable()
{
    return QImageWriter::supportedImageFormats().contains("tiff");
}
