#pragma once

#include "HTMLCreator.h"
#include "HTMLReport.h"

#include <QWidget>

class ProjectDocument;
class QComboBox;
class RVSegmentView;
class ReportsView;
class ReportsWebView;

// The reports window's content: the switch between the three reports above
// the report itself. A report is built afresh from the document at each
// switch and each time the view comes on screen (then always the short
// report); it does not follow later edits until the next switch. A report
// of more than `RowsPerPart` rows is shown a part at a time, chosen in the
// part selector beside the switch, since laying out thousands of rows at
// once keeps the window from answering for seconds.
class ReportsViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int RowsPerPart = 500;

    explicit ReportsViewController(QWidget* parent = nullptr);

    void setDocument(const ProjectDocument* document) { m_document = document; }
    const ProjectDocument* document() const { return m_document; }

    ReportsWebView* reportsWebView() const { return m_webView; }
    RVSegmentView* reportsSegmentedControl() const { return m_segments; }
    QComboBox* partSelector() const { return m_parts; }

    // Builds the report from the document and shows its first part.
    void showReport(HTMLCreator::Report kind);
    void showPart(int index);
    void openReportsWithHTML(const QString& html);

    HTMLCreator::Report shownReport() const { return m_kind; }
    const HTMLReport& report() const { return m_report; }
    int shownPart() const { return m_part; }

signals:
    // A report was built anew (by a switch or on appearing).
    void reportBuilt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillPartSelector();

    const ProjectDocument* m_document = nullptr;
    ReportsView* m_background = nullptr;
    RVSegmentView* m_segments = nullptr;
    QComboBox* m_parts = nullptr;
    ReportsWebView* m_webView = nullptr;
    HTMLCreator::Report m_kind = HTMLCreator::Report::TaskShort;
    HTMLReport m_report;
    int m_part = 0;
};
