#pragma once

#include "ExportFormats.h"
#include "ExportProgress.h"
#include "PageImageWriter.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class CVDocument;
class MainWindowController;
class QWidget;

// The writers File > Export hands a file to, for one window's document:
// Microsoft Project XML, the zipped archive, and the pictures and PDF of the
// chart and outline or of the network diagram. Every writer writes its file
// whole or not at all, and the document is not changed.
class DocumentExport {
public:
    struct Result {
        bool ok = false;
        // Names the file and says why it was not written.
        QString error;
        // Values the file holds changed to fit its format.
        QStringList notes;
        // The user kept files the export would have replaced: nothing was
        // written and there is nothing to report.
        bool cancelled = false;
    };

    explicit DocumentExport(MainWindowController& window);
    virtual ~DocumentExport();
    DocumentExport(const DocumentExport&) = delete;
    DocumentExport& operator=(const DocumentExport&) = delete;

    // What can be written for the window's document now.
    virtual ExportAvailability availability() const;

    // The pictures and PDF of the chart with or without the outline
    // (`printContentType` 2, 1, 0) and of the network diagram, in
    // `formatType` 1 PDF, 2 PNG, 3 TIFF, 4 JPEG: the whole printed region
    // of a print view on a copy of the document, as one page (split or
    // tiled where it is too large for readers). False with no error: the
    // user kept the files the export would have replaced. An export of
    // several files or PDF pages shows its progress with Cancel; a cancel
    // writes nothing and says so in `error`.
    virtual bool exportFrom(int printContentType, int formatType, const QString& fileURL, QString* error);
    virtual bool exportNetworkDiagram(int formatType, const QString& fileURL, QString* error);

    // Asked once before an image export replaces the sibling files of the
    // chosen one ("name 1.png" ...); without it they are kept.
    void setReplaceQuestion(PageImageWriter::ReplaceQuestion question) { m_replaceQuestion = std::move(question); }
    const PageImageWriter::ReplaceQuestion& replaceQuestion() const { return m_replaceQuestion; }
    // The window the progress dialog is modal over (the document's window
    // without one), and how long an export runs before it shows.
    void setProgressParent(QWidget* parent) { m_progressParent = parent; }
    void setProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

    // Writes `path` in the format. The caller has checked the target
    // (ExportFormats::refusal) and asked before replacing a file.
    Result write(ExportFormat format, ExportContent content, const QString& path);

    // Whether this Qt can write TIFF images (its image-formats plugin).
    static bool tiffWritable();

protected:
    MainWindowController& window() const { return m_window; }

private:
    QWidget* progressParent() const;

    MainWindowController& m_window;
    PageImageWriter::ReplaceQuestion m_replaceQuestion;
    QPointer<QWidget> m_progressParent;
    int m_progressDelay = ExportProgress::defaultDelay;
    // Picture and PDF exports running, across windows.
    static inline int s_picturesUnderWay = 0;
};
