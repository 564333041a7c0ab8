#pragma once

#include "PageImageWriter.h"

#include <QPointer>
#include <QString>

class QProgressBar;
class QProgressDialog;
class QWidget;

// How far an export of several files or PDF pages has come: a window-modal
// progress dialog with Cancel over `parent`, shown once the export has run
// for `delay` milliseconds (or looks set to), for as long as this object
// lives. An export of one file or page shows none. Cancel, or the dialog's
// window closing, stops the export.
class ExportProgress {
public:
    static constexpr int defaultDelay = 400;

    ExportProgress(QWidget* parent, const QString& path, int delay = defaultDelay);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // The writer's callback; valid while this object lives.
    PageImageWriter::Progress callback();

    // The dialog while it stands, for tests.
    QProgressDialog* dialog() const;

private:
    bool report(int done, int total);

    QPointer<QWidget> m_parent;
    QString m_path;
    int m_delay;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    // Whether a dialog was made: its loss then means its window closed.
    bool m_made = false;
    // Whether it showed: hidden by anything but this object, its window
    // was closed.
    bool m_shown = false;
};
