#pragma once

#include "PrintInfo.h"
#include "PrintPagePainter.h"

#include <QDialog>
#include <QPrinter>
#include <QTimer>

#include <memory>

class PageMarginsAccessoryController;
class PrintContentAccessoryController;
class PrintHeaderFooterAccessoryController;
class PrintableView;
class ProjectDocument;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;
class QTabWidget;

// The print dialog of one print job: a preview of the job's pages beside
// the paper and orientation choosers and the pages Content, Header & Footer
// and Page Margins as tabs. Every choice goes at once into the print copy's
// and the working document's settings and into the job's geometry, and the
// preview follows it; cancelling keeps the choices. Print asks for the
// printer, copies and range and prints.
class PrintPanel : public QDialog {
    Q_OBJECT
public:
    // `view` owns the print copy the pages and headers read; `mainDocument`
    // is the document the user works in, `mainFilePath` its file.
    PrintPanel(std::unique_ptr<PrintableView> view, ProjectDocument* mainDocument, const QString& mainFilePath,
               QWidget* parent = nullptr);
    ~PrintPanel() override;

    static constexpr qint64 PreviewWindow = 20;

    // The papers offered, in the chooser's order.
    static const QList<QPageSize::PageSizeId>& papers();

    const PrintInfo& printInfo() const { return m_info; }
    PrintableView& printView() const { return *m_view; }
    QPrintPreviewWidget* preview() const { return m_preview; }
    QTabWidget* pages() const { return m_pages; }
    PrintContentAccessoryController* contentPage() const { return m_contentPage; }
    PrintHeaderFooterAccessoryController* headerFooterPage() const { return m_headerFooterPage; }
    PageMarginsAccessoryController* marginsPage() const { return m_marginsPage; }
    QComboBox* paperChooser() const { return m_paperChooser; }
    QComboBox* orientationChooser() const { return m_orientationChooser; }
    // The page shown, from 1, of the job's pageCount.
    QSpinBox* pageField() const { return m_pageField; }
    QLabel* pageCountLabel() const { return m_pageCountLabel; }
    qint64 pageCount() const { return m_pageCount; }
    // The pages the preview paints.
    PrintPagePainter::PageRange previewedPages() const;

    // Prints the job's pages that `printer` asks for.
    bool printTo(QPrinter& printer, QString* error);

public slots:
    // Opens the printer dialog on this window; prints and closes when it is
    // accepted.
    void print();
    // Paints the preview anew once the present changes are all made.
    void refreshPreview();

signals:
    // The job failed; the text names why.
    void printFailed(const QString& error);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPaperChoosers();
    QWidget* buildPageNavigator();
    void setPaper(int index);
    void setLandscape(bool landscape);
    // The job takes `paper` and the orientation with the stored margins
    // fitted to them; the pages show it.
    void applyPaper(const QPageSize& paper, bool landscape);
    // The Content page and the navigator count the job's pages afresh.
    void recount();
    void paintPreview();
    void showPage(int page);
    PrintPagePainter::Job job() const;

    std::unique_ptr<PrintableView> m_view;
    ProjectDocument* m_printDocument;
    ProjectDocument* m_mainDocument;
    QString m_mainFilePath;
    PrintInfo m_info;
    QPrinter m_printer;
    // Everything shown, deleted before the job it shows.
    QWidget* m_body = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_paperChooser = nullptr;
    QComboBox* m_orientationChooser = nullptr;
    PrintContentAccessoryController* m_contentPage = nullptr;
    PrintHeaderFooterAccessoryController* m_headerFooterPage = nullptr;
    PageMarginsAccessoryController* m_marginsPage = nullptr;
    QSpinBox* m_pageField = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QTimer m_refreshTimer;
    qint64 m_pageCount = 1;
    // The first page the preview paints.
    qint64 m_windowFirst = 1;
};
