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
#include <QTest>

#include <gtest/gtest.h>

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
