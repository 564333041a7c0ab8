/*
 * Runs the print dialog around one job, m_info, which the pages at the side edit and the preview
 * and printer read. Changes to the job lead to refreshPreview(), which starts a timer;
 * paintPreview() then sets the layout, recounts the pages and repaints. The preview holds a window
 * of pages, not the whole job, so page numbers are converted between job and window. Printing
 * opens the system's dialog, takes over its paper and orientation and closes the panel on success.
 */
#include "PrintPanel.h"

#include "NDPrintContentAccessoryController.h"
#include "PageMarginsAccessoryController.h"
#include "PrintHeaderFooterAccessoryController.h"
#include "PrintOrginizer.h"
#include "PrintableView.h"
#include "ProjectDocument.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Falls back to the default settings when there is no document or it has no settings.
PrintSettings storedSettings(const ProjectDocument* document)
{
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    return settings ? settings->printSettings() : PrintSettings::initWithDefault();
}

int fieldValue(qint64 count)
{
    // Pages are numbered from 1, so the lower bound is 1 here.
    return static_cast<int>(std::clamp<qint64>(count, 1, INT_MAX));
}

} // namespace

// m_printDocument is initialised from m_view, and m_info from m_printDocument, so the members have
// to be declared in that order. Reading the view parameter instead would find it moved from.
PrintPanel::PrintPanel(std::unique_ptr<PrintableView> view, ProjectDocument* mainDocument,
                       const QString& mainFilePath, QWidget* parent)
    : QDialog(parent)
    , m_view(std::move(view))
    // The view hands its copy out read-only to what paints; the dialog's
    // pages are the copy's one writer.
    , m_printDocument(const_cast<ProjectDocument*>(m_view->printDocument()))
    , m_mainDocument(mainDocument)
    , m_mainFilePath(mainFilePath)
    , m_info(PrintInfo::fromSettings(storedSettings(m_printDocument)))
    , m_printer(QPrinter::HighResolution)
{
    Q_ASSERT(m_view);
    setWindowTitle(tr("Print"));
    setWindowModality(Qt::WindowModal);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(PrintPagePainter::pageLayout(m_info));

    // Parent of the widgets that use the job, the view and the printer, so that the destructor can
    // remove them together while those members still exist.
    m_body = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body);
    auto* columns = new QHBoxLayout(m_body);

    m_preview = new QPrintPreviewWidget(&m_printer, m_body);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(360, 420);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    // Paints the current window alone, once and without copies, so the cost of a preview does not
    // grow with the length of the job.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QString error;
        if (!PrintPagePainter::printPages(*printer, job(), {previewedPages()}, 1, &error))
            qWarning("The preview was not painted: %s", qPrintable(error));
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        // Scrolling the preview moves the page shown within the window.
        const QSignalBlocker blocker(m_pageField);
        m_pageField->setValue(fieldValue(m_windowFirst + std::max(m_preview->currentPage(), 1) - 1));
    });
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_preview, 1);
    previewColumn->addWidget(buildPageNavigator());
    columns->addLayout(previewColumn, 1);
    // With an interval of 0 the repaint waits for the event loop, so several changes made in one
    // go cause one repaint.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PrintPanel::paintPreview);

    auto* side = new QVBoxLayout;
    side->addWidget(buildPaperChoosers());
    m_pages = new QTabWidget(m_body);
    m_pages->setObjectName(QStringLiteral("pages"));
    // A negative content type marks a view that offers no choice of contents.
    if (m_view->printContentType() < 0)
        m_contentPage = new NDPrintContentAccessoryController(*m_view, m_printDocument, m_mainDocument, m_info);
    else
        m_contentPage = new PrintContentAccessoryController(*m_view, m_printDocument, m_mainDocument, m_info);
    m_headerFooterPage = new PrintHeaderFooterAccessoryController(m_printDocument, m_mainDocument);
    m_marginsPage = new PageMarginsAccessoryController(m_printDocument, m_mainDocument, m_info);
    for (QWidget* page : std::initializer_list<QWidget*>{m_contentPage, m_headerFooterPage, m_marginsPage})
        m_pages->addTab(page, QString(page->windowTitle()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    side->addWidget(m_pages, 1);
    connect(m_contentPage, &PrintContentAccessoryController::previewChanged, this, &PrintPanel::refreshPreview);
    connect(m_headerFooterPage, &PrintHeaderFooterAccessoryController::previewChanged, this,
            &PrintPanel::refreshPreview);
    // The content page has to count again before the repaint, or its fields would keep the counts
    // for the old margins.
    connect(m_marginsPage, &PageMarginsAccessoryController::previewChanged, this, [this] {
        // The printable area changed: so did the pages the content fills.
        m_contentPage->refreshRect();
        refreshPreview();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, m_body);
    QPushButton* printButton = buttons->addButton(tr("Print…"), QDialogButtonBox::AcceptRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setDefault(true);
    connect(printButton, &QPushButton::clicked, this, &PrintPanel::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    columns->addLayout(side);
    // Sets the page count, the field's limit and the window before the preview first asks for
    // pages.
    recount();
    // Room for a readable preview beside the pages, within the screen.
    QSize size = sizeHint().expandedTo(QSize(1000, 720));
    if (const QScreen* shown = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(shown->availableSize() * 0.9);
    resize(size);
}

PrintPanel::~PrintPanel()
{
    // The pages and the preview refer to the job, the view and the printer.
    delete m_body;
}

const QList<QPageSize::PageSizeId>& PrintPanel::papers()
{
    // The position in this list is the row in the paper chooser, and setPaper turns it back into a
    // paper.
    static const QList<QPageSize::PageSizeId> list{QPageSize::A4,     QPageSize::A3,    QPageSize::A5,
                                                   QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid};
    return list;
}

QWidget* PrintPanel::buildPaperChoosers()
{
    auto* box = new QWidget(m_body);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    m_paperChooser = new QComboBox(box);
    m_paperChooser->setObjectName(QStringLiteral("paperChooser"));
    for (QPageSize::PageSizeId id : papers())
        m_paperChooser->addItem(QPageSize::name(id));
    // A paper outside the list shows as the first entry, while the job keeps its own paper until
    // the user chooses.
    m_paperChooser->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, papers().indexOf(m_info.paper().id()))));
    form->addRow(tr("Paper Size"), m_paperChooser);
    m_orientationChooser = new QComboBox(box);
    m_orientationChooser->setObjectName(QStringLiteral("orientationChooser"));
    m_orientationChooser->addItems({tr("Portrait"), tr("Landscape")});
    m_orientationChooser->setCurrentIndex(m_info.isLandscape() ? 1 : 0);
    form->addRow(tr("Orientation"), m_orientationChooser);
    // activated reports the user's choices, so filling the choosers above does not write anything
    // back.
    connect(m_paperChooser, &QComboBox::activated, this, &PrintPanel::setPaper);
    connect(m_orientationChooser, &QComboBox::activated, this, [this](int index) { setLandscape(index == 1); });
    return box;
}

QWidget* PrintPanel::buildPageNavigator()
{
    auto* box = new QWidget(m_body);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(new QLabel(tr("Page"), box));
    m_pageField = new QSpinBox(box);
    m_pageField->setObjectName(QStringLiteral("pageField"));
    m_pageField->setKeyboardTracking(false);
    // A placeholder until recount() knows the number of pages.
    m_pageField->setRange(1, 1);
    row->addWidget(m_pageField);
    m_pageCountLabel = new QLabel(box);
    m_pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
    row->addWidget(m_pageCountLabel);
    row->addStretch();
    connect(m_pageField, &QSpinBox::valueChanged, this, &PrintPanel::showPage);
    return box;
}

void PrintPanel::setPaper(int index)
{
    // Also covers -1, the index of a combo box without a selection. No document settings are
    // written here, unlike in setLandscape.
    if (index < 0 || index >= papers().size())
        return;
    applyPaper(QPageSize(papers()[index]), m_info.isLandscape());
}

void PrintPanel::setLandscape(bool landscape)
{
    // The orientation is the document's: it stays with it, as the scale
    // and margins do.
    for (ProjectDocument* document : {m_printDocument, m_mainDocument}) {
        ProjectSettings* settings = document ? document->projectSettings() : nullptr;
        if (!settings)
            continue;
        // Read, changed and written back per document, so each keeps its own other settings.
        PrintSettings print = settings->printSettings();
        print.nsOrintation = landscape ? PrintSettings::Landscape : PrintSettings::Portrait;
        settings->printSettings(print);
    }
    applyPaper(m_info.paper(), landscape);
}

void PrintPanel::applyPaper(const QPageSize& paper, bool landscape)
{
    // Paper and orientation go in before the margins, which are fitted to the sheet the job has at
    // that moment.
    m_info.setPaper(paper);
    m_info.setLandscape(landscape);
    // Margins fitted to a smaller sheet come back in full on a larger one:
    // the stored margins are the user's, the job's only what fits.
    m_info.setMargins(PrintInfo::storedMargins(storedSettings(m_printDocument)));
    m_marginsPage->reload();
    // Needs the new sheet and margins in m_info, since the pages are counted against the area they
    // leave.
    m_contentPage->refreshRect();
    refreshPreview();
}

PrintPagePainter::PageRange PrintPanel::previewedPages() const
{
    // The last window may be shorter: it ends at the job's last page.
    return {m_windowFirst, std::min(m_windowFirst + PreviewWindow - 1, m_pageCount)};
}

void PrintPanel::recount()
{
    // An empty job counts as one page, so that the field and the window stay valid.
    m_pageCount = std::max<qint64>(1, PrintOrginizer::pageCount(m_info, m_view->printFrame()));
    const QSignalBlocker blocker(m_pageField);
    // Lowering the maximum can cut the page in the field, so the page is read after this line. The
    // blocker keeps that cut from reaching showPage, which would ask for another repaint.
    m_pageField->setMaximum(fieldValue(m_pageCount));
    m_pageCountLabel->setText(tr("of %1").arg(QLocale().toString(m_pageCount)));
    const qint64 page = m_pageField->value();
    // The integer division finds the start of the window: if it held 50 pages, page 120 would give
    // 119 / 50 * 50 + 1 = 101.
    m_windowFirst = (page - 1) / PreviewWindow * PreviewWindow + 1;
}

void PrintPanel::paintPreview()
{
    m_printer.setPageLayout(PrintPagePainter::pageLayout(m_info));
    recount();
    // The preview starts again at its first page; the page chosen stays.
    const int page = m_pageField->value();
    // Makes the preview emit paintRequested, which paints the window recount() has just set.
    m_preview->updatePreview();
    // The preview counts within its window: page 120 in a window from 101 is its page 20.
    m_preview->setCurrentPage(static_cast<int>(page - m_windowFirst + 1));
    // The previewChanged handler may have moved the field during the update, so the page saved
    // above is put back.
    const QSignalBlocker blocker(m_pageField);
    m_pageField->setValue(page);
}

void PrintPanel::showPage(int page)
{
    const PrintPagePainter::PageRange shown = previewedPages();
    // A page in the window just needs scrolling to. While a repaint is pending the preview still
    // shows the old state, so the request is left to paintPreview, which reads the page from the
    // field; a page outside the window goes the same way.
    if (page >= shown.first && page <= shown.last && !m_refreshTimer.isActive()) {
        m_preview->setCurrentPage(static_cast<int>(page - m_windowFirst + 1));
        return;
    }
    refreshPreview();
}

PrintPagePainter::Job PrintPanel::job() const
{
    // The job refers to m_info and the view, so it must not outlive the panel. Its time is taken
    // anew at each call, so a header that prints it is current.
    return {m_info, *m_view, m_mainFilePath};
}

bool PrintPanel::printTo(QPrinter& printer, QString* error)
{
    return PrintPagePainter::print(printer, job(), error);
}

void PrintPanel::keyPressEvent(QKeyEvent* event)
{
    // Return in a field commits what was typed (the field has taken it by
    // now); starting a print from there would surprise. Elsewhere Return
    // presses Print… as in any dialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    const auto* line = qobject_cast<const QLineEdit*>(focus);
    // A read-only line, such as the total, has nothing to commit, so Return there goes on to the
    // dialog.
    if (enter && (qobject_cast<const QAbstractSpinBox*>(focus) || (line && !line->isReadOnly()))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrintPanel::refreshPreview()
{
    // Starting a timer that is already running restarts it, so repeated calls still end in one
    // repaint.
    m_refreshTimer.start();
}

void PrintPanel::print()
{
    auto* dialog = new QPrintDialog(&m_printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                       | QAbstractPrintDialog::PrintShowPageSize);
    // The limit comes from the job as it stands now, not from m_pageCount, which may be waiting
    // for a repaint.
    dialog->setMinMax(1, fieldValue(PrintOrginizer::pageCount(m_info, m_view->printFrame())));
    connect(dialog, &QDialog::accepted, this, [this] {
        // The paper and orientation chosen for the printer are the job's.
        const QPageLayout chosen = m_printer.pageLayout();
        // Set before setLandscape, which applies m_info's paper again together with the
        // orientation, stores the orientation in the documents and refits the margins.
        m_info.setPaper(chosen.pageSize());
        setLandscape(chosen.orientation() == QPageLayout::Landscape);
        QString error;
        // After a failure the panel stays open with its settings, so the user can try again;
        // accept() is reached on success alone.
        if (!printTo(m_printer, &error)) {
            emit printFailed(error);
            QMessageBox::warning(this, tr("Print"), tr("The document was not printed. %1").arg(error));
            return;
        }
        accept();
    });
    // Returns at once; the printing happens in the accepted handler, and the dialog deletes itself
    // when it closes.
    dialog->open();
}
