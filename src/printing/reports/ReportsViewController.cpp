/*
 * Shows one of three reports as HTML, a part of its rows at a time, below a bar with a segment per
 * report and a part selector. Choosing a segment builds the report anew from the document and
 * shows its first part; choosing a part only renders another slice of the report already held in
 * m_report. Both routes end in showPart, which keeps m_part, the selector and the web view in
 * step.
 */
#include "ReportsViewController.h"

#include "RVSegmentView.h"
#include "ReportsView.h"
#include "ReportsWebView.h"
#include "ThemedPainting.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A segment's position is its index here, so the order must match the titles' order, and the first
// entry must stay the report that showEvent opens.
constexpr HTMLCreator::Report reports[] = {HTMLCreator::Report::TaskShort, HTMLCreator::Report::TaskFull,
                                           HTMLCreator::Report::Resources};

} // namespace

ReportsViewController::ReportsViewController(QWidget* parent)
    : QWidget(parent)
    , m_background(new ReportsView(this))
    , m_segments(new RVSegmentView(m_background))
    , m_parts(new QComboBox(m_background))
    , m_webView(new ReportsWebView(m_background))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_background);

    QList<RVSegmentViewItem> items;
    for (HTMLCreator::Report kind : reports)
        items.append(RVSegmentViewItem::initWithTitle(HTMLCreator::title(kind)));
    m_segments->setItems(items);
    m_segments->setSegmentType(1);
    m_segments->setEnabled(true);
    m_segments->setResizing(true);
    m_segments->setTitleFont(ThemedPainting::systemFont(13, QFont::Light));
    // Wide enough for the longest title in every segment, whatever room the
    // part selector beside it takes.
    const QFontMetricsF metrics(m_segments->titleFont());
    double widest = 0.0;
    for (const RVSegmentViewItem& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item.title) + 4.0 * RVSegmentView::rightLeftIndent);
    // Rounded up so no fraction of a title's room is lost: three segments of 100.5 need 301.5 and
    // get 302.
    m_segments->setFixedWidth(static_cast<int>(std::ceil(widest * static_cast<double>(items.size()))));
    m_segments->setSelectBlock([this](qint64 index) {
        if (index >= 0 && index < static_cast<qint64>(std::size(reports)))
            showReport(reports[index]);
    });
    m_parts->setObjectName(QStringLiteral("reportPartSelector"));
    m_parts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_parts, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            showPart(index);
    });

    // The report is a sheet of paper whatever the desktop's theme.
    QPalette page = m_webView->palette();
    // With a transparent base and no viewport fill, the colour painted by m_background shows
    // behind the text.
    page.setColor(QPalette::Base, Qt::transparent);
    page.setColor(QPalette::Text, Qt::black);
    m_webView->setPalette(page);
    m_webView->viewport()->setAutoFillBackground(false);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(m_segments);
    bar->addSpacing(12);
    bar->addWidget(m_parts);
    bar->addStretch(1);
    auto* content = new QVBoxLayout(m_background);
    content->setContentsMargins(12, 10, 12, 0);
    content->addLayout(bar);
    content->addWidget(m_webView, 1);
}

void ReportsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // the report and part being read then stay.
    if (event->spontaneous())
        return;
    m_segments->setSelectedIndex(0);
    showReport(HTMLCreator::Report::TaskShort);
}

void ReportsViewController::showReport(HTMLCreator::Report kind)
{
    m_kind = kind;
    // Without a document the report is an empty one, so nothing of an earlier report is kept.
    m_report = m_document ? HTMLCreator::report(kind, *m_document) : HTMLReport();
    m_part = 0;
    fillPartSelector();
    showPart(0);
    emit reportBuilt();
}

void ReportsViewController::fillPartSelector()
{
    // Clearing and refilling change the current index, which would otherwise call showPart in the
    // middle of the fill.
    const QSignalBlocker quiet(m_parts);
    m_parts->clear();
    const int parts = m_report.partCount(RowsPerPart);
    const int rows = static_cast<int>(m_report.rows.size());
    for (int index = 0; index < parts; ++index) {
        // Rows are numbered from 1: if RowsPerPart were 500, index 2 of 1200 rows would read 1001
        // to 1200, the end being capped at the row count.
        const int first = index * RowsPerPart + 1;
        m_parts->addItem(tr("Rows %1\u2013%2 of %3").arg(first).arg(std::min(rows, first + RowsPerPart - 1)).arg(rows));
    }
    m_parts->setVisible(parts > 1);
}

void ReportsViewController::showPart(int index)
{
    if (index < 0 || index >= m_report.partCount(RowsPerPart))
        return;
    m_part = index;
    // The index already matches when the user picked the part; otherwise it is set silently, so
    // the part isn't rendered twice.
    if (m_parts->currentIndex() != index) {
        const QSignalBlocker quiet(m_parts);
        m_parts->setCurrentIndex(index);
    }
    openReportsWithHTML(m_report.part(index, RowsPerPart));
}

void ReportsViewController::openReportsWithHTML(const QString& html)
{
    m_webView->setHtml(html);
}
