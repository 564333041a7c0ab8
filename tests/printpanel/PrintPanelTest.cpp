#include "DocumentCopies.h"
#include "FakePrintableView.h"
#include "MargeField.h"
#include "NDPrintContentAccessoryController.h"
#include "PageMarginsAccessoryController.h"
#include "PrintHeaderFooterAccessoryController.h"
#include "PrintOrginizer.h"
#include "PrintPanel.h"
#include "ProjectSettings.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Side = PageMarginsModel::Side;
using Place = PrintHeaderFooterAccessoryController::Place;

const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
const double pageWidth = a4.width() - 72;
const double pageHeight = a4.height() - 108;

// Chooses an entry of a chooser as a click on it does.
void choose(QComboBox* chooser, int index)
{
    chooser->setCurrentIndex(index);
    emit chooser->activated(index);
}

void type(QAbstractSpinBox* field, const QString& text)
{
    field->findChild<QLineEdit*>()->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The window's document, a print copy of it with a fake view whose outline
// is 1.5 pages wide and whose chart is two pages wide and a third of a page
// high, and the dialog on them.
class PrintPanelTest : public testing::Test {
protected:
    PrintPanelTest() { open(); }

    // A new working document and the dialog on a copy of it.
    void open()
    {
        panel.reset();
        main = CVDocument::newDocument();
        auto view = std::make_unique<FakePrintableView>(
            std::map<int, QRectF>{{0, QRectF(0, 0, 1.5 * pageWidth, 100)},
                                  {1, QRectF(0, 0, 600, 300)},
                                  {2, QRectF(0, 0, 3.5 * pageWidth, 100)}},
            1, DocumentCopies::copyDocument(*main));
        fake = view.get();
        panel = std::make_unique<PrintPanel>(std::move(view), main.get(), QString());
        panel->resize(900, 640);
    }

    const PrintSettings& working() const { return main->projectSettings()->printSettings(); }
    const PrintSettings& copied() const { return fake->document->projectSettings()->printSettings(); }

    std::unique_ptr<CVDocument> main;
    FakePrintableView* fake = nullptr;
    std::unique_ptr<PrintPanel> panel;
};

} // namespace

TEST_F(PrintPanelTest, ThePagesAreTabsInTheirOrderOverAPreviewOfTheJob)
{
    QTabWidget* pages = panel->pages();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->widget(0), panel->contentPage());
    EXPECT_EQ(pages->widget(1), panel->headerFooterPage());
    EXPECT_EQ(pages->widget(2), panel->marginsPage());
    // The tabs show their titles as written, "&" not taken for a shortcut.
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Content"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Header && Footer"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Page Margins"));
    EXPECT_EQ(panel->contentPage()->radioButtonGanttOutline()->text(), QStringLiteral("Gantt Chart && Outline"));
    EXPECT_EQ(panel->paperChooser()->currentText(), QPageSize::name(QPageSize::A4));
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    // The chart's 600 x 300 on portrait A4: two pages across, one down.
    panel->preview()->updatePreview();
    EXPECT_EQ(panel->preview()->pageCount(), 2);
    EXPECT_TRUE(panel->contentPage()->radioButtonGantt()->isChecked());
    EXPECT_EQ(panel->contentPage()->totalTextField()->text(), QStringLiteral("2"));
    EXPECT_FALSE(main->isDocumentEdited());
}

// Each page's choice goes at once into the print copy and the working
// document (marked edited), the preview is painted anew for it, and
// cancelling the dialog keeps it.
TEST_F(PrintPanelTest, EveryChoiceReachesThePreviewAndBothDocumentsAndStaysAfterCancel)
{
    struct Case {
        const char* name;
        std::function<void(PrintPanel&)> choose;
        std::function<bool(const PrintSettings&)> stored;
        int pages;
        // What prints and the paper are the job's alone.
        bool edits = true;
    };
    const Case cases[] = {
        {"scale",
         [](PrintPanel& p) { p.contentPage()->scaleTextField()->setValue(0.5); },
         [](const PrintSettings& s) { return s.nsScalingFactor == 0.5; }, 1},
        {"outline",
         [](PrintPanel& p) { p.contentPage()->radioButtonOutline()->click(); },
         [](const PrintSettings& s) { return s.nsScalingFactor == 1.0; }, 2, false},
        {"both",
         [](PrintPanel& p) { p.contentPage()->radioButtonGanttOutline()->click(); },
         [](const PrintSettings& s) { return s.nsScalingFactor == 1.0; }, 4, false},
        {"landscape",
         [](PrintPanel& p) { choose(p.orientationChooser(), 1); },
         [](const PrintSettings& s) { return s.nsOrintation == PrintSettings::Landscape; }, 1},
        {"A3 paper",
         [](PrintPanel& p) { choose(p.paperChooser(), int(PrintPanel::papers().indexOf(QPageSize::A3))); },
         [](const PrintSettings& s) { return s == PrintSettings::initWithDefault(); }, 1, false},
        {"left margin",
         [](PrintPanel& p) { type(p.marginsPage()->margeField(Side::Left), QStringLiteral("2,5 cm")); },
         [](const PrintSettings& s) { return std::abs(s.nsLeftMargin - 70.866) < 0.01; }, 2},
        {"footer left",
         [](PrintPanel& p) { choose(p.headerFooterPage()->popUpButton(Place::FooterLeft), 6); },
         [](const PrintSettings& s) {
             return s.footer.lefts
                 == PrintSettingsHeader::Slot{
                     PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPageCountHeaderIdentifier)};
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        panel->preview()->updatePreview();
        QSignalSpy painted(panel->preview(), &QPrintPreviewWidget::paintRequested);

        c.choose(*panel);
        // The preview is painted once the changes of the moment are made.
        QCoreApplication::processEvents();
        EXPECT_GE(painted.count(), 1);
        EXPECT_EQ(panel->preview()->pageCount(), c.pages);
        EXPECT_TRUE(c.stored(copied()));
        EXPECT_TRUE(c.stored(working()));
        EXPECT_EQ(main->isDocumentEdited(), c.edits);

        panel->reject();
        panel.reset();
        EXPECT_TRUE(c.stored(working()));
    }
}

// Margins typed in the user's unit: a length is clamped to 0 or more,
// leaving 72 points of paper beside the opposite margin; a text that is no
// length is refused with a message and touches nothing.
TEST_F(PrintPanelTest, TypedMarginsAreClampedOrRefused)
{
    const double widest = a4.width() - 72 - 36;
    struct Case {
        const char* text;
        QLocale locale;
        double points; // negative: refused
    };
    const QLocale metric(QLocale::English, QLocale::UnitedKingdom);
    const QLocale imperial(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {"2,5 cm", metric, 70.866},
        {"1 ft 6 in", imperial, widest},
        {"1 in", imperial, 72.0},
        {"-5 cm", metric, 0.0},
        {"1e400", metric, widest},
        {"", metric, -1},
        {"abc", metric, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        main = CVDocument::newDocument();
        FakePrintableView view({{1, QRectF(0, 0, 600, 300)}}, 1, DocumentCopies::copyDocument(*main));
        PrintInfo info = PrintInfo::fromSettings(working());
        PageMarginsAccessoryController page(view.document.get(), main.get(), info, c.locale);
        QSignalSpy changed(&page, &PageMarginsAccessoryController::previewChanged);
        const PrintSettings before = working();

        type(page.margeField(Side::Left), QString::fromLatin1(c.text));
        if (c.points < 0) {
            EXPECT_FALSE(page.errorLabel()->text().isEmpty());
            EXPECT_EQ(working(), before);
            EXPECT_FALSE(main->isDocumentEdited());
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(page.margeField(Side::Left)->findChild<QLineEdit*>()->text(), page.model().margeText(Side::Left));
        } else {
            EXPECT_TRUE(page.errorLabel()->text().isEmpty());
            EXPECT_NEAR(working().nsLeftMargin, c.points, 0.01);
            EXPECT_NEAR(info.leftMargin(), c.points, 0.01);
            EXPECT_EQ(working().nsRightMargin, before.nsRightMargin);
            EXPECT_EQ(changed.count(), 1);
        }
    }

    // Ten thousand digits are a length too large for the paper.
    FakePrintableView view({{1, QRectF(0, 0, 600, 300)}}, 1, DocumentCopies::copyDocument(*main));
    PrintInfo info = PrintInfo::fromSettings(working());
    PageMarginsAccessoryController page(view.document.get(), main.get(), info);
    type(page.margeField(Side::Top), QString(10000, QLatin1Char('9')));
    EXPECT_NEAR(working().nsTopMargin, a4.height() - 72 - 54, 0.01);
}

// The stepper moves a margin by its increment and stops at the paper's
// limit.
TEST_F(PrintPanelTest, TheMarginStepperStopsAtThePaper)
{
    MargeField* top = panel->marginsPage()->margeField(Side::Top);
    const double before = working().nsTopMargin;
    top->stepBy(1);
    EXPECT_NEAR(working().nsTopMargin, before + 0.005 * CVLengthFormatter::PointsPerMetre, 1e-6);
    top->stepBy(100000);
    EXPECT_NEAR(working().nsTopMargin, a4.height() - 72 - 54, 1e-6);
    EXPECT_NEAR(PrintOrginizer::printListSize(panel->printInfo()).height(), 72, 1e-6);
}

// Pages across set the scale that fills them and back: 3 across a content
// 4.5 pages wide is 3 / 4.5 - 0.02; the scale 1 shows 5 across again.
TEST_F(PrintPanelTest, TheContentPageRoundTripsBetweenScaleAndPages)
{
    FakePrintableView view({{1, QRectF(0, 0, 4.5 * pageWidth, 2.5 * pageHeight)}}, 1,
                           DocumentCopies::copyDocument(*main));
    PrintInfo info = PrintInfo::fromSettings(working());
    PrintContentAccessoryController page(view, view.document.get(), main.get(), info);
    EXPECT_EQ(page.widthTextField()->value(), 5);
    EXPECT_EQ(page.heightTextField()->value(), 3);

    page.widthTextField()->setValue(3);
    EXPECT_NEAR(page.scaleTextField()->value(), 3 / 4.5 - 0.02, 1e-4);
    EXPECT_NEAR(working().nsScalingFactor, 3 / 4.5 - 0.02, 1e-9);
    EXPECT_EQ(page.widthTextField()->value(), 3);
    EXPECT_EQ(page.heightTextField()->value(), 2);
    EXPECT_EQ(page.totalTextField()->text(), QStringLiteral("6"));

    page.scaleTextField()->setValue(1.0);
    EXPECT_EQ(page.widthTextField()->value(), 5);
    EXPECT_EQ(page.totalTextField()->text(), QStringLiteral("15"));

    // A count of 0 gives the smallest scale and the counts it prints at.
    page.heightTextField()->setValue(0);
    EXPECT_DOUBLE_EQ(info.scalingFactor(), PrintInfo::MinimumScale);
    EXPECT_EQ(page.heightTextField()->value(), 1);
    EXPECT_FALSE(page.totalTextField()->text().isEmpty());
    EXPECT_TRUE(page.totalTextField()->isReadOnly());
}

// A scale typed as a user types it: all selected, the new number, then Tab
// to the next field.
TEST_F(PrintPanelTest, ATypedScaleIsTakenWhenTheFieldIsLeft)
{
    panel->show();
    QApplication::setActiveWindow(panel.get());
    QDoubleSpinBox* field = panel->contentPage()->scaleTextField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("0.5"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(field->value(), 0.5);
    EXPECT_DOUBLE_EQ(working().nsScalingFactor, 0.5);
}

// Return in a field takes what was typed, as Tab does; it does not start
// printing. Return elsewhere still presses Print….
TEST_F(PrintPanelTest, ReturnInAFieldTakesTheValueAndDoesNotPrint)
{
    panel->show();
    QApplication::setActiveWindow(panel.get());
    const struct {
        const char* name;
        std::function<QAbstractSpinBox*()> field;
        const char* typed;
        std::function<bool()> taken;
    } cases[] = {
        {"scale", [this] { return panel->contentPage()->scaleTextField(); }, "0.5",
         [this] { return working().nsScalingFactor == 0.5; }},
        {"pages across", [this] { return panel->contentPage()->widthTextField(); }, "1",
         [this] { return working().nsScalingFactor < 1.0; }},
        {"top margin", [this] { return panel->marginsPage()->margeField(Side::Top); }, "2 cm",
         [this] { return std::abs(working().nsTopMargin - 0.02 * CVLengthFormatter::PointsPerMetre) < 0.01; }},
        {"page shown", [this] { return panel->pageField(); }, "2",
         [this] { return panel->pageField()->value() == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        panel->show();
        QApplication::setActiveWindow(panel.get());
        QAbstractSpinBox* field = c.field();
        // The tab that holds the field, if any, is shown.
        for (QWidget* page = field; page; page = page->parentWidget())
            if (panel->pages()->indexOf(page) >= 0)
                panel->pages()->setCurrentWidget(page);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.taken());
        EXPECT_EQ(panel->findChild<QPrintDialog*>(), nullptr);
        EXPECT_TRUE(panel->isVisible());
    }

    // The default button stays the default outside the fields.
    panel->preview()->setFocus();
    QTest::keyClick(panel->preview(), Qt::Key_Return);
    auto* dialog = panel->findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
}

// The header and footer choosers show the stored slots, None for what they
// cannot show, and a choice writes one "tags" item or empties the slot.
TEST_F(PrintPanelTest, TheHeaderChoosersShowAndWriteTheSlots)
{
    PrintSettings stored = working();
    stored.header.centers = {PrintSettingsHeader::Item({{QStringLiteral("type"), QStringLiteral("text")},
                                                        {QStringLiteral("contents"), QStringLiteral("Hello")}})};
    stored.footer.lefts = {PrintSettingsHeader::Item::tags(QStringLiteral("RVUnknownIdentifier"))};
    stored.footer.centers = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPrintTimeHeaderIdentifier),
                             PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPageNumberHeaderIdentifier)};
    fake->document->projectSettings()->setPrintSettings(stored);
    main->projectSettings()->setPrintSettings(stored);
    PrintHeaderFooterAccessoryController page(fake->document.get(), main.get());

    const struct {
        Place place;
        int shown;
    } shown[] = {{Place::HeaderLeft, 2},  {Place::HeaderCenter, 0}, {Place::HeaderRight, 4},
                 {Place::FooterLeft, 0},  {Place::FooterCenter, 1}, {Place::FooterRight, 3}};
    for (const auto& entry : shown) {
        SCOPED_TRACE(int(entry.place));
        EXPECT_EQ(page.popUpButton(entry.place)->count(), 7);
        EXPECT_EQ(page.popUpButton(entry.place)->currentIndex(), entry.shown);
    }

    choose(page.popUpButton(Place::HeaderLeft), 0);
    EXPECT_TRUE(working().header.lefts.isEmpty());
    EXPECT_TRUE(copied().header.lefts.isEmpty());
    choose(page.popUpButton(Place::HeaderRight), 5);
    EXPECT_EQ(working().header.rights,
              PrintSettingsHeader::Slot{PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPathFileHeaderIdentifier)});
    // The slots not chosen keep what they held.
    EXPECT_EQ(working().header.centers, stored.header.centers);
    EXPECT_EQ(working().footer, stored.footer);
}

// The diagram's dialog has a Content page without a choice of content.
TEST(PrintPanelDiagram, TheDiagramsContentPageOffersNoContentTypes)
{
    auto main = CVDocument::newDocument();
    auto view = std::make_unique<FakePrintableView>(std::map<int, QRectF>{{-1, QRectF(0, 0, 900, 300)}}, -1);
    PrintPanel panel(std::move(view), main.get(), QString());
    auto* page = qobject_cast<NDPrintContentAccessoryController*>(panel.contentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->radioButtonGantt(), nullptr);
    EXPECT_TRUE(page->findChildren<QRadioButton*>().isEmpty());
    EXPECT_EQ(page->widthTextField()->value(), 2);
}

// Print asks for the printer, copies and range of the job's pages on this
// dialog, window-modal; cancelling it leaves the dialog open and prints
// nothing.
TEST_F(PrintPanelTest, PrintAsksForThePrinterAndTheRangeOfTheJobsPages)
{
    panel->show();
    panel->print();
    auto* dialog = panel->findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 2);
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    fake->drawn.clear();
    dialog->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(fake->drawn.empty());
}

// A job of 300 x 297 pages: the preview paints a window of them, not the
// whole job, and the dialog's page field reaches any page, the preview
// then painting the window that holds it.
TEST(PrintPanelLargeJob, ThePreviewPaintsAWindowOfPagesAndThePageFieldReachesAnyPage)
{
    auto main = CVDocument::newDocument();
    const QRectF frame(0, 0, 300 * pageWidth - 1, 297 * pageHeight - 1);
    auto view = std::make_unique<FakePrintableView>(std::map<int, QRectF>{{-1, frame}}, -1);
    FakePrintableView* fake = view.get();
    PrintPanel panel(std::move(view), main.get(), QString());
    panel.resize(900, 640);
    panel.show();
    QCoreApplication::processEvents();

    const qint64 total = 300 * 297;
    EXPECT_EQ(panel.pageCount(), total);
    EXPECT_EQ(panel.pageField()->maximum(), total);
    EXPECT_EQ(panel.pageCountLabel()->text(), PrintPanel::tr("of %1").arg(QLocale().toString(total)));
    EXPECT_LE(fake->drawn.size(), std::size_t(PrintPanel::PreviewWindow));
    EXPECT_EQ(panel.preview()->pageCount(), PrintPanel::PreviewWindow);

    fake->drawn.clear();
    const qint64 far = 50'012;
    panel.pageField()->setValue(int(far));
    QCoreApplication::processEvents();
    const PrintPagePainter::PageRange shown = panel.previewedPages();
    EXPECT_LE(shown.first, far);
    EXPECT_GE(shown.last, far);
    EXPECT_EQ(shown.last - shown.first + 1, PrintPanel::PreviewWindow);
    EXPECT_EQ(panel.preview()->currentPage(), far - shown.first + 1);
    EXPECT_LE(fake->drawn.size(), std::size_t(PrintPanel::PreviewWindow));
    const auto wanted = PrintOrginizer::rectForPage(panel.printInfo(), frame, fake->boundsSize(), far);
    ASSERT_TRUE(wanted);
    EXPECT_TRUE(std::any_of(fake->drawn.begin(), fake->drawn.end(),
                            [&](const FakePrintableView::Drawn& d) { return d.rect == wanted->rect; }));

    // A page within the window is only shown, not painted again.
    fake->drawn.clear();
    panel.pageField()->setValue(int(shown.first));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake->drawn.empty());
    EXPECT_EQ(panel.preview()->currentPage(), 1);
}

// The changes made in one go are painted once.
TEST_F(PrintPanelTest, ChangesMadeTogetherArePaintedOnce)
{
    panel->show();
    QCoreApplication::processEvents();
    QSignalSpy painted(panel->preview(), &QPrintPreviewWidget::paintRequested);
    panel->contentPage()->scaleTextField()->setValue(0.5);
    choose(panel->orientationChooser(), 1);
    type(panel->marginsPage()->margeField(Side::Left), QStringLiteral("3 cm"));
    choose(panel->headerFooterPage()->popUpButton(Place::FooterLeft), 6);
    EXPECT_EQ(painted.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(painted.count(), 1);
}

// Margins change the printable area: the Content page counts the pages,
// and its steppers reach, what the new area gives.
TEST_F(PrintPanelTest, AMarginChangeRecountsTheContentPage)
{
    auto* page = panel->contentPage();
    type(panel->marginsPage()->margeField(Side::Left), QStringLiteral("15 cm"));
    type(panel->marginsPage()->margeField(Side::Top), QStringLiteral("12 cm"));
    const PrintInfo& info = panel->printInfo();
    const QRectF frame = fake->printFrame();
    const qint64 across = PrintOrginizer::columnsFromRect(info, frame, info.scalingFactor());
    const qint64 down = PrintOrginizer::rowsFromRect(info, frame, info.scalingFactor());
    ASSERT_GT(across * down, 2); // the margins took enough paper to matter
    EXPECT_EQ(page->widthTextField()->value(), across);
    EXPECT_EQ(page->heightTextField()->value(), down);
    EXPECT_EQ(page->totalTextField()->text(), QLocale().toString(across * down));
    EXPECT_EQ(page->widthTextField()->maximum(), page->model().widthStepperMaximum());
    EXPECT_EQ(page->heightTextField()->maximum(), page->model().heightStepperMaximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->pageCount(), across * down);
}

// Margins fitted to a smaller sheet come back whole on the larger one: the
// job, the fields and both documents keep the margins the user set.
TEST_F(PrintPanelTest, ASmallerSheetAndBackKeepsTheMargins)
{
    const struct {
        const char* name;
        std::function<void(PrintPanel&)> there;
        std::function<void(PrintPanel&)> back;
    } cases[] = {
        {"A5 paper", [](PrintPanel& p) { choose(p.paperChooser(), int(PrintPanel::papers().indexOf(QPageSize::A5))); },
         [](PrintPanel& p) { choose(p.paperChooser(), int(PrintPanel::papers().indexOf(QPageSize::A4))); }},
        {"landscape", [](PrintPanel& p) { choose(p.orientationChooser(), 1); },
         [](PrintPanel& p) { choose(p.orientationChooser(), 0); }},
    };
    const double margin = 0.13 * CVLengthFormatter::PointsPerMetre;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        type(panel->marginsPage()->margeField(Side::Top), QStringLiteral("13 cm"));
        type(panel->marginsPage()->margeField(Side::Bottom), QStringLiteral("13 cm"));
        ASSERT_NEAR(panel->printInfo().topMargin(), margin, 1e-6);

        c.there(*panel);
        // The smaller height cannot hold both: the job and the field have
        // what fits, the documents what the user set.
        const double fitted = panel->printInfo().topMargin();
        EXPECT_LT(fitted, margin - 1);
        EXPECT_NEAR(panel->marginsPage()->model().marge(Side::Top) * CVLengthFormatter::PointsPerMetre, fitted, 1e-6);
        EXPECT_EQ(panel->marginsPage()->margeField(Side::Top)->findChild<QLineEdit*>()->text(),
                  panel->marginsPage()->model().margeText(Side::Top));
        EXPECT_NEAR(working().nsTopMargin, margin, 1e-6);

        c.back(*panel);
        for (Side side : {Side::Top, Side::Bottom}) {
            EXPECT_NEAR(panel->marginsPage()->model().marge(side) * CVLengthFormatter::PointsPerMetre, margin, 1e-6);
            EXPECT_EQ(panel->marginsPage()->margeField(side)->findChild<QLineEdit*>()->text(),
                      panel->marginsPage()->model().formatter().stringFromMeters(0.13));
        }
        EXPECT_NEAR(panel->printInfo().topMargin(), margin, 1e-6);
        EXPECT_NEAR(panel->printInfo().bottomMargin(), margin, 1e-6);
        EXPECT_NEAR(working().nsBottomMargin, margin, 1e-6);
        EXPECT_NEAR(copied().nsTopMargin, margin, 1e-6);
    }
}

// Stored values the job cannot use are mended for the job only: opening
// the dialog leaves both documents as they were; the user's first choice
// writes.
TEST_F(PrintPanelTest, OpeningOnDamagedStoredValuesWritesNothing)
{
    PrintSettings damaged = PrintSettings::initWithDefault();
    damaged.nsScalingFactor = 50;
    damaged.nsLeftMargin = 5000;
    damaged.nsRightMargin = 5000;
    damaged.nsTopMargin = -20;
    main = CVDocument::newDocument();
    main->projectSettings()->setPrintSettings(damaged);
    main->updateChangeCount(CVDocument::NSChangeCleared);
    auto view = std::make_unique<FakePrintableView>(std::map<int, QRectF>{{1, QRectF(0, 0, 600, 300)}}, 1,
                                                    DocumentCopies::copyDocument(*main));
    fake = view.get();
    panel = std::make_unique<PrintPanel>(std::move(view), main.get(), QString());
    panel->show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(main->isDocumentEdited());
    EXPECT_EQ(working(), damaged);
    EXPECT_EQ(copied(), damaged);
    EXPECT_EQ(panel->printInfo().scalingFactor(), 1.0);
    EXPECT_EQ(panel->contentPage()->scaleTextField()->value(), 1.0);
    EXPECT_NEAR(panel->printInfo().leftMargin(), (a4.width() - 72) / 2, 1e-6);
    EXPECT_NEAR(panel->marginsPage()->model().marge(Side::Left) * CVLengthFormatter::PointsPerMetre,
                (a4.width() - 72) / 2, 1e-6);
    EXPECT_EQ(panel->printInfo().topMargin(), 0.0);

    type(panel->marginsPage()->margeField(Side::Left), QStringLiteral("2 cm"));
    EXPECT_TRUE(main->isDocumentEdited());
    EXPECT_NEAR(working().nsLeftMargin, 0.02 * CVLengthFormatter::PointsPerMetre, 1e-6);
    EXPECT_EQ(working().nsScalingFactor, 50.0);
}
