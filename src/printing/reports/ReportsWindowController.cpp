/*
 * Holds the report view in a window with two actions and turns its report into paper, PDF or HTML.
 * Both actions open a window-modal dialog and return at once; the work goes on in a handler once
 * the user accepts, through printWith or writeReport. Those two take the report from the view
 * controller, hand it to ReportOutput with a progress callback and show the failure text if there
 * is one. The save panel is built once and reused, while each print gets its own printer and
 * dialog.
 */
#include "ReportsWindowController.h"

#include "ReportsViewController.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The filter texts also identify the format: selectFormat and the fileSelected handler compare the
// chosen filter with htmlFilter, and anything else counts as PDF.
const QString pdfFilter = QStringLiteral("Portable Document Format (*.pdf)");
const QString htmlFilter = QStringLiteral("HTML Report (*.html)");

// The name with the extension the format wants.
QString withExtension(const QString& name, const QString& extension)
{
    const QFileInfo info(name);
    // Cuts at the last dot only, so "plan.v2.pdf" with "html" becomes "plan.v2.html". A name like
    // ".pdf" has nothing before that dot; the whole name is kept and becomes ".pdf.html".
    const QString base = info.completeBaseName();
    return (base.isEmpty() ? info.fileName() : base) + QLatin1Char('.') + extension;
}

} // namespace

ReportsWindowController::ReportsWindowController(QWidget* mainWindowController, const ProjectDocument* document)
    : QWidget(mainWindowController, Qt::Window)
    , m_mainWindowController(mainWindowController)
    , m_reportsViewController(new ReportsViewController(this))
    , m_toolBar(new QToolBar(this))
{
    // Closing only hides the window, so it can be shown again; the parent deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_reportsViewController->setDocument(document);
    m_printToolbarItem = m_toolBar->addAction(tr("Print"), this, &ReportsWindowController::printDocument);
    m_exportToolbarItem = m_toolBar->addAction(tr("Export"), this, &ReportsWindowController::exportDocument);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_reportsViewController, 1);
    windowSizing();
}

ReportsWindowController::~ReportsWindowController() = default;

void ReportsWindowController::windowSizing()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->availableGeometry() : QRect();
    resize(frame.width() * 3 / 4, frame.height() * 3 / 4);
    // Must follow the resize, because rect() has to have the new size already: 1440 by 810 on a
    // screen area of 1920 by 1080.
    move(frame.center() - rect().center());
}

std::unique_ptr<QPrinter> ReportsWindowController::makePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ReportOutput::prepare(*printer);
    return printer;
}

void ReportsWindowController::printDocument()
{
    std::shared_ptr<QPrinter> printer = makePrinter();
    auto* dialog = new QPrintDialog(printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize);
    // The handler shares ownership of the printer, since the dialog has only a plain pointer to
    // it. open() returns before the user has chosen anything, so a printer owned by this function
    // alone would be gone while the dialog still used it.
    connect(dialog, &QDialog::accepted, this, [this, printer] { printWith(*printer); });
    dialog->open();
}

void ReportsWindowController::exportDocument()
{
    // The connections belong inside this block: made again at each export, they would write the
    // chosen file several times.
    if (!m_savePanel) {
        m_savePanel = new QFileDialog(this);
        m_savePanel->setAcceptMode(QFileDialog::AcceptSave);
        m_savePanel->setOption(QFileDialog::DontUseNativeDialog);
        m_savePanel->setWindowModality(Qt::WindowModal);
        connect(m_savePanel, &QFileDialog::filterSelected, this, &ReportsWindowController::selectFormat);
        connect(m_savePanel, &QFileDialog::fileSelected, this, [this](const QString& path) {
            writeReport(path, m_savePanel->selectedNameFilter() != htmlFilter);
        });
    }
    // The reused panel still has the last choice, so each export starts again from PDF. The suffix
    // is set by hand because filterSelected reports the user's choice, not a call to
    // selectNameFilter.
    m_savePanel->setWindowTitle(tr("Save Report"));
    m_savePanel->setNameFilters({pdfFilter, htmlFilter});
    m_savePanel->selectNameFilter(pdfFilter);
    m_savePanel->setDefaultSuffix(QStringLiteral("pdf"));
    m_savePanel->open();
}

void ReportsWindowController::selectFormat(const QString& filter)
{
    const QString extension = filter == htmlFilter ? QStringLiteral("html") : QStringLiteral("pdf");
    m_savePanel->setDefaultSuffix(extension);
    // With no name typed the chosen path is the folder itself, whose name
    // must not become the file's.
    const QStringList chosen = m_savePanel->selectedFiles();
    if (chosen.isEmpty() || QFileInfo(chosen.first()).isDir())
        return;
    const QString name = QFileInfo(chosen.first()).fileName();
    // Keeps a typed name in step with the format: "plan.pdf" turns into "plan.html" when the HTML
    // filter is picked.
    if (!name.isEmpty())
        m_savePanel->selectFile(withExtension(name, extension));
}

ReportOutput::Progress ReportsWindowController::progressFor(QProgressDialog& dialog)
{
    // The callback refers to the dialog and must not outlive it. The maximum goes first: the
    // dialog starts with a range of 0 to 1, so step 1 of 10 would otherwise count as finished and
    // reset it. With a modal dialog setValue also handles pending events, which lets wasCanceled
    // see a click on Cancel.
    return [&dialog](int done, int total) {
        dialog.setMaximum(total);
        dialog.setValue(done);
        return !dialog.wasCanceled();
    };
}

bool ReportsWindowController::printWith(QPrinter& printer)
{
    QProgressDialog progress(tr("Printing the report\u2026"), tr("Cancel"), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // A reference into the view controller, not a copy. Events run during the job, and the modal
    // progress dialog keeps the user from switching reports meanwhile.
    const HTMLReport& report = m_reportsViewController->report();
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QString failure;
    ReportOutput::Result result = ReportOutput::Result::Done;
    if (!file.isEmpty()) {
        // Printed to a file through a save file: a failed or cancelled job
        // leaves the previous file as it was.
        result = ReportOutput::savePDF(report, file, printer.pageLayout(), progressFor(progress), &failure,
                                       ReportOutput::pageChoice(printer));
    } else {
        result = ReportOutput::paint(report, printer, progressFor(progress));
        if (result == ReportOutput::Result::NothingChosen)
            failure = ReportOutput::nothingChosenMessage();
        else if (result == ReportOutput::Result::Failed)
            failure = tr("The report could not be printed.");
    }
    // A job cancelled while painting leaves the text empty, so it returns false without a message
    // box.
    if (!failure.isEmpty())
        showFailure(failure);
    return result == ReportOutput::Result::Done;
}

bool ReportsWindowController::writeReport(const QString& path, bool pdf)
{
    const HTMLReport& report = m_reportsViewController->report();
    QProgressDialog progress(tr("Saving the report\u2026"), tr("Cancel"), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QString failure;
    ReportOutput::Result result = ReportOutput::Result::Done;
    if (pdf) {
        result = ReportOutput::savePDF(report, path, ReportOutput::reportPageLayout(), progressFor(progress), &failure);
    } else {
        // saveHTML reports through its text alone, so a cancellation has to be read from the
        // dialog.
        failure = ReportOutput::saveHTML(report.text(), path, progressFor(progress));
        if (!failure.isEmpty())
            result = ReportOutput::Result::Failed;
        else if (progress.wasCanceled())
            result = ReportOutput::Result::Cancelled;
    }
    if (!failure.isEmpty())
        showFailure(failure);
    return result == ReportOutput::Result::Done;
}

void ReportsWindowController::showFailure(const QString& message)
{
    m_lastFailure = message;
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Report"), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Does not wait for the user: the caller returns false while the message is still up.
    box->open();
}
