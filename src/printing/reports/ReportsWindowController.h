#pragma once

#include "ReportOutput.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class ProjectDocument;
class QAction;

class QPrinter;
class QProgressDialog;
class QToolBar;
class ReportsViewController;

// The reports window of one document window: a window of its own above the
// document's, with Print and Export in its toolbar. Print and the PDF and
// HTML files always carry the whole report, not only the part on screen;
// each print or PDF runs on a printer of its own, A4 landscape at 100 %
// unless the user changes it in the print dialog, so no choice reaches
// another job. Files go through QSaveFile; a failure is shown naming the
// file.
class ReportsWindowController : public QWidget {
    Q_OBJECT
public:
    // `mainWindowController` is the document window that opens the reports
    // and owns this window; `document` is its document.
    ReportsWindowController(QWidget* mainWindowController, const ProjectDocument* document);
    ~ReportsWindowController() override;

    ReportsViewController* reportsViewController() const { return m_reportsViewController; }
    QWidget* mainWindowController() const { return m_mainWindowController; }
    QAction* printToolbarItem() const { return m_printToolbarItem; }
    QAction* exportToolbarItem() const { return m_exportToolbarItem; }

    // Three quarters of the screen, centred.
    void windowSizing();

    // Print: the print dialog as a sheet, then the whole report printed.
    void printDocument();
    // Export: the save dialog "Save Report" as a sheet, then the file.
    void exportDocument();
    // The save dialog of the export while it is open.
    QFileDialog* savePanel() const { return m_savePanel; }

    // A new printer for one print or PDF job.
    static std::unique_ptr<QPrinter> makePrinter();

    // The steps after the dialogs: the whole report printed on `printer`,
    // or written to `path` as PDF (`pdf`) or HTML, behind a cancellable
    // progress dialog. False when cancelled or failed; a failure is shown.
    bool printWith(QPrinter& printer);
    bool writeReport(const QString& path, bool pdf);

    // The last failure shown (empty when none), for the window's tests.
    const QString& lastFailure() const { return m_lastFailure; }

private:
    void selectFormat(const QString& filter);
    ReportOutput::Progress progressFor(QProgressDialog& dialog);
    void showFailure(const QString& message);

    QPointer<QWidget> m_mainWindowController;
    ReportsViewController* m_reportsViewController = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_printToolbarItem = nullptr;
    QAction* m_exportToolbarItem = nullptr;
    QPointer<QFileDialog> m_savePanel;
    QString m_lastFailure;
};
