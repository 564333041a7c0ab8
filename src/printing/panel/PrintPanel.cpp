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
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

PrintInfo jobInfo(const ProjectDocument* document)
{
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    return PrintInfo::fromSettings(settings ? settings->printSettings() : PrintSettings::initWithDefault());
}

} // namespace

PrintPanel::PrintPanel(std::unique_ptr<PrintableView> view, ProjectDocument* mainDocument,
                       const QString& mainFilePath, QWidget* parent)
    : QDialog(parent)
    , m_view(std::move(view))
    // The view hands its copy out read-only to what paints; the dialog's
    // pages are the copy's one writer.
    , m_printDocument(const_cast<ProjectDocument*>(m_view->printDocument()))
    , m_mainDocument(mainDocument)
    , m_mainFilePath(mainFilePath)
    , m_info(jobInfo(m_printDocument))
    , m_printer(QPrinter::HighResolution)
{
    Q_ASSERT(m_view);
    setWindowTitle(tr("Print"));
    setWindowModality(Qt::WindowModal);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(PrintPagePainter::pageLayout(m_info));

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
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QString error;
        if (!printTo(*printer, &error))
            qWarning("The preview was not painted: %s", qPrintable(error));
    });
    columns->addWidget(m_preview, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(buildPaperChoosers());
    m_pages = new QTabWidget(m_body);
    m_pages->setObjectName(QStringLiteral("pages"));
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
    connect(m_marginsPage, &PageMarginsAccessoryController::previewChanged, this, &PrintPanel::refreshPreview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, m_body);
    QPushButton* printButton = buttons->addButton(tr("Print…"), QDialogButtonBox::AcceptRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setDefault(true);
    connect(printButton, &QPushButton::clicked, this, &PrintPanel::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    columns->addLayout(side);
}

PrintPanel::~PrintPanel()
{
    // The pages and the preview refer to the job, the view and the printer.
    delete m_body;
}

const QList<QPageSize::PageSizeId>& PrintPanel::papers()
{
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
    m_paperChooser->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, papers().indexOf(m_info.paper().id()))));
    form->addRow(tr("Paper Size"), m_paperChooser);
    m_orientationChooser = new QComboBox(box);
    m_orientationChooser->setObjectName(QStringLiteral("orientationChooser"));
    m_orientationChooser->addItems({tr("Portrait"), tr("Landscape")});
    m_orientationChooser->setCurrentIndex(m_info.isLandscape() ? 1 : 0);
    form->addRow(tr("Orientation"), m_orientationChooser);
    connect(m_paperChooser, &QComboBox::activated, this, &PrintPanel::setPaper);
    connect(m_orientationChooser, &QComboBox::activated, this, [this](int index) { setLandscape(index == 1); });
    return box;
}

void PrintPanel::setPaper(int index)
{
    if (index < 0 || index >= papers().size())
        return;
    m_info.setPaper(QPageSize(papers()[index]));
    m_contentPage->refreshRect();
    m_marginsPage->refresh();
    refreshPreview();
}

void PrintPanel::setLandscape(bool landscape)
{
    // The orientation is the document's: it stays with it, as the scale
    // and margins do.
    for (ProjectDocument* document : {m_printDocument, m_mainDocument}) {
        ProjectSettings* settings = document ? document->projectSettings() : nullptr;
        if (!settings)
            continue;
        PrintSettings print = settings->printSettings();
        print.nsOrintation = landscape ? PrintSettings::Landscape : PrintSettings::Portrait;
        settings->printSettings(print);
    }
    m_info.setLandscape(landscape);
    m_contentPage->refreshRect();
    m_marginsPage->refresh();
    refreshPreview();
}

PrintPagePainter::Job PrintPanel::job() const
{
    return {m_info, *m_view, m_mainFilePath};
}

bool PrintPanel::printTo(QPrinter& printer, QString* error)
{
    return PrintPagePainter::print(printer, job(), error);
}

void PrintPanel::refreshPreview()
{
    m_printer.setPageLayout(PrintPagePainter::pageLayout(m_info));
    m_preview->updatePreview();
}

void PrintPanel::print()
{
    auto* dialog = new QPrintDialog(&m_printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                       | QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, static_cast<int>(std::min<qint64>(
                             PrintOrginizer::pageCount(m_info, m_view->printFrame()), INT_MAX)));
    connect(dialog, &QDialog::accepted, this, [this] {
        // The paper and orientation chosen for the printer are the job's.
        const QPageLayout chosen = m_printer.pageLayout();
        m_info.setPaper(chosen.pageSize());
        setLandscape(chosen.orientation() == QPageLayout::Landscape);
        QString error;
        if (!printTo(m_printer, &error)) {
            emit printFailed(error);
            QMessageBox::warning(this, tr("Print"), tr("The document was not printed. %1").arg(error));
            return;
        }
        accept();
    });
    dialog->open();
}
