#include "FakePrintableView.h"
#include "PrintOrginizer.h"
#include "PrintPagePainter.h"
#include "Project.h"

#include <QImage>
#include <QPageRanges>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// A4 with the default margins, 36 left and right, 54 top and bottom.
const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
const double pageWidth = a4.width() - 72;
const double pageHeight = a4.height() - 108;

void expectNear(const QRectF& actual, const QRectF& expected, double tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// Whether any pixel of the area is darker than the paper.
bool inked(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                return true;
    return false;
}

QImage sheet()
{
    QImage image(a4.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A fake that paints well past the rectangle it is given: the page must
// clip it.
class SpillingView : public FakePrintableView {
public:
    using FakePrintableView::FakePrintableView;
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        FakePrintableView::drawRect(painter, rect);
        painter.fillRect(rect.adjusted(-100, -100, 100, 100), Qt::black);
    }
};

} // namespace

// A content two and a half pages wide and one and a half high prints on
// six pages, across first, the last column and row cut at the content's
// end, each page's rectangle placed at the margins' corner.
TEST(PrintPagePainter, ThreeByTwoPagesPrintToPdfInOrderEachAtTheMargins)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QRectF frame(10, 20, 2.5 * pageWidth, 1.5 * pageHeight);
    FakePrintableView view({{1, frame}});
    const PrintInfo info;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("Six.pdf")));
    QString error;
    ASSERT_TRUE(PrintPagePainter::print(printer, {info, view, QString()}, &error)) << error.toStdString();

    ASSERT_EQ(view.drawn.size(), 6u);
    const double device = printer.resolution() / 72.0;
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page + 1);
        const int row = page / 3;
        const int column = page % 3;
        const QRectF expected(10 + column * pageWidth, 20 + row * pageHeight, column == 2 ? pageWidth / 2 : pageWidth,
                              row == 1 ? pageHeight / 2 : pageHeight);
        expectNear(view.drawn[page].rect, expected, 1e-6);
        expectNear(view.drawn[page].onDevice,
                   QRectF(36 * device, 54 * device, expected.width() * device, expected.height() * device), 1.0);
    }
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}

// The printer and the preview get the job's paper and orientation and put
// the sheet's origin at the paper's corner, where the pages draw their
// margins themselves.
TEST(PrintPagePainter, TheLayoutPaintsOnTheWholeSheet)
{
    PrintInfo info;
    info.setPaper(QPageSize(QPageSize::A3));
    info.setLandscape(true);
    info.setLeftMargin(100);
    const QPageLayout layout = PrintPagePainter::pageLayout(info);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.paintRectPixels(1200), layout.fullRectPixels(1200));
}

// Only the pages the printer asks for are painted; at scale 2 a page shows
// half the printable extent, filling the printable area.
TEST(PrintPagePainter, TheRangeAndTheScaleDecideWhatEachSheetShows)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakePrintableView view({{1, QRectF(0, 0, 2.5 * pageWidth, 1.5 * pageHeight)}});
    PrintInfo info;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(folder.filePath(QStringLiteral("Range.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(PrintPagePainter::print(printer, {info, view, QString()}, nullptr));
    ASSERT_EQ(view.drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(view.drawn[0].rect.x(), pageWidth);
    EXPECT_DOUBLE_EQ(view.drawn[1].rect.x(), 2 * pageWidth);

    view.drawn.clear();
    info.setScalingFactor(2);
    printer.setFromTo(1, 1);
    ASSERT_TRUE(PrintPagePainter::print(printer, {info, view, QString()}, nullptr));
    ASSERT_EQ(view.drawn.size(), 1u);
    const double device = printer.resolution() / 72.0;
    expectNear(view.drawn[0].rect, QRectF(0, 0, pageWidth / 2, pageHeight / 2), 1e-6);
    expectNear(view.drawn[0].onDevice, QRectF(36 * device, 54 * device, pageWidth * device, pageHeight * device), 1.0);

    // A range past the job's pages prints nothing and says so.
    printer.setFromTo(40, 41);
    QString error;
    EXPECT_FALSE(PrintPagePainter::print(printer, {info, view, QString()}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Each sheet carries the document's header (title left, last edit right)
// and footer (page number right) in its margins, nothing else spills into
// them, and the footer names the page it is on.
TEST(PrintPagePainter, EachSheetHasItsHeaderAndFooterAndTheContentStaysInside)
{
    SpillingView view({{1, QRectF(0, 0, 1.5 * pageWidth, pageHeight)}});
    view.document->project()->setTitle(QStringLiteral("Harbour Works"));
    const PrintInfo info;
    const PrintPagePainter::Job job{info, view, QString()};
    QImage first = sheet();
    QImage second = sheet();
    for (auto [image, page] : {std::pair{&first, 1}, std::pair{&second, 2}}) {
        QPainter painter(image);
        PrintPagePainter::paintPage(painter, 1.0, job, view.printFrame(), page, 2);
    }
    const int width = first.width();
    const int height = first.height();
    const QRect headerLeft(0, 0, width / 3, 54);
    const QRect headerRight(2 * width / 3, 0, width / 3, 54);
    const QRect footerLeft(0, height - 54, width / 3, 54);
    const QRect footerRight(2 * width / 3, height - 54, width / 3, 54);
    EXPECT_TRUE(inked(first, headerLeft));
    EXPECT_TRUE(inked(first, headerRight));
    EXPECT_FALSE(inked(first, footerLeft));
    EXPECT_TRUE(inked(first, footerRight));
    EXPECT_NE(first.copy(footerRight), second.copy(footerRight));
    EXPECT_EQ(first.copy(headerLeft), second.copy(headerLeft));

    // The content fills its rectangle and nothing beyond the margins.
    EXPECT_EQ(qGray(first.pixel(300, 400)), 0);
    EXPECT_FALSE(inked(first, QRect(0, 60, 35, height - 120)));
    EXPECT_FALSE(inked(first, QRect(width - 35, 60, 35, height - 120)));
    // The second page holds the last half page: its right half is blank.
    EXPECT_EQ(qGray(second.pixel(36 + int(pageWidth / 4), 400)), 0);
    EXPECT_FALSE(inked(second, QRect(36 + int(pageWidth / 2) + 2, 60, int(pageWidth / 2) - 4, height - 120)));
}

namespace {

// A printer that takes every page and fails when the job is handed over,
// as a spooler that refuses it does.
class RefusingEngine : public QPaintEngine, public QPrintEngine {
public:
    bool begin(QPaintDevice*) override
    {
        state = QPrinter::Active;
        return true;
    }
    bool end() override
    {
        state = QPrinter::Error;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        if (key == PPK_Resolution)
            return 72;
        if (key == PPK_PrinterName)
            return QStringLiteral("Harbour Office");
        if (key == PPK_QPageLayout && !properties.contains(key))
            return QVariant::fromValue(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        return properties.value(key);
    }
    bool newPage() override
    {
        ++pages;
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return int(a4.width());
        case QPaintDevice::PdmHeight:
            return int(a4.height());
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return 72;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return int(metric == QPaintDevice::PdmWidthMM ? 210 : 297);
        }
    }
    QPrinter::PrinterState printerState() const override { return state; }

    QPrinter::PrinterState state = QPrinter::Idle;
    QHash<int, QVariant> properties;
    int pages = 1;
};

class RefusingPrinter : public QPrinter {
public:
    explicit RefusingPrinter(RefusingEngine& engine) { setEngines(&engine, &engine); }
};

} // namespace

// A printer that fails after the last page is a failed job, named by the
// printer or the file it went to.
TEST(PrintPagePainter, APrinterThatFailsAtTheEndFailsTheJob)
{
    RefusingEngine engine;
    RefusingPrinter printer(engine);
    FakePrintableView view({{1, QRectF(0, 0, 1.5 * pageWidth, pageHeight)}});
    PrintInfo info;
    QString error;
    EXPECT_FALSE(PrintPagePainter::print(printer, {info, view, QString()}, &error));
    EXPECT_EQ(view.drawn.size(), 2u);
    EXPECT_TRUE(error.contains(QStringLiteral("Harbour Office"))) << error.toStdString();
}

// The pages asked for are ranges cut to the job; a range up to the
// largest count the dialog offers costs no more than a short one.
TEST(PrintPagePainter, TheRequestedPagesAreRangesCutToTheJob)
{
    using Range = PrintPagePainter::PageRange;
    QPrinter printer;
    EXPECT_EQ(PrintPagePainter::requestedPages(printer, 1'000'000'000), std::vector<Range>({{1, 1'000'000'000}}));
    printer.setPrintRange(QPrinter::PageRange);
    QPageRanges ranges;
    ranges.addRange(2, 3);
    ranges.addRange(7, 2'000'000'000);
    printer.setPageRanges(ranges);
    EXPECT_EQ(PrintPagePainter::requestedPages(printer, 1'000'000'000),
              std::vector<Range>({{2, 3}, {7, 1'000'000'000}}));
    EXPECT_EQ(PrintPagePainter::requestedPages(printer, 5), std::vector<Range>({{2, 3}}));
    EXPECT_TRUE(PrintPagePainter::requestedPages(printer, 1).empty());
}
