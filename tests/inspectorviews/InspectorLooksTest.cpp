/*
 * Checks that the four inspectors of the tab pane fit its width, line up their fields and follow
 * the light and dark appearance. The fixture builds a small plan, selects a task and shows the
 * pane; the tests then bring up one tab after another with show(code), find the widgets as
 * children of the inspector and compare their geometry, palettes or grabbed pixels with the layout
 * constants and the named colours. The current appearance and the application palette are shared
 * by the whole process, so a test that changes them relies on TearDown to put them back.
 */
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "DarkDesktopPalette.h"
#include "ExpandedView.h"
#include "InspectorLooks.h"
#include "NamedColors.h"
#include "Project.h"
#include "Relation.h"
#include "ProjectSettings.h"
#include "ProjectInspectorController.h"
#include "ResourceInspectorController.h"
#include "Task.h"
#include "TaskInspectorController.h"
#include "ThemedPainting.h"
#include "ViewInspectorController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Indexed by the tab code, in the same order as the array in inspector(); the two must change
// together, or the traces name the wrong tab.
const char* const TabNames[] = {"project", "view", "resource", "task"};

// Gives the colour as an opaque QRgb, which can be compared directly with a pixel of a grabbed
// image or with QColor::rgb(). The lookup is dereferenced without a check, so the name must exist
// in the table.
QRgb themed(const char* name, NamedColors::Appearance appearance)
{
    return ThemedPainting::toQColor(*NamedColors::shared().color(QLatin1String(name), appearance)).rgb();
}

// The pane on a plan with one selected task and its successor, so that every
// tab shows all its fields and the task tab a link row.
class InspectorLooksTest : public ::testing::Test {
protected:
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    std::unique_ptr<CVTabBarController> pane;
    // Taken while the fixture is constructed, before a test body can set the dark palette, so it
    // holds the palette to return to.
    const QPalette lightPalette = QApplication::palette();

    void SetUp() override
    {
        NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
        TaskProtocolMTG* task = document->project()->addTasksObject(
            Task::initWithDefaultsAndTitle(QStringLiteral("Write the handbook chapter"), -1, -1, document.get()));
        // A successor of a long title fills a link row.
        TaskProtocolMTG* next = document->project()->addTasksObject(Task::initWithDefaultsAndTitle(
            QStringLiteral("Review every chapter of the handbook with the whole editorial board"), -1, -1,
            document.get()));
        // Links the two tasks by their ids, so both must already be in the project.
        Relation::createDefaultFrom(task->uniqueID(), next->uniqueID(), document.get());
        pane = std::make_unique<CVTabBarController>(document.get());
        pane->resize(InspectorLooks::PaneWidth, 700);
        pane->show();
        pane->showSelection({task->uniqueID()});
        pane->selectItem(0);
    }
    void TearDown() override
    {
        // The pane was built on a plain pointer to the document, so it goes first, while the
        // document still exists.
        pane.reset();
        NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
        QApplication::setPalette(lightPalette);
    }

    // Takes a code from 0 to 3 and does not check it; another value would read past the array.
    QWidget* inspector(int code) const
    {
        QWidget* inspectors[] = {pane->projectInspectorController(), pane->viewInspectorController(),
                                 pane->resourceInspectorController(), pane->taskInspectorController()};
        return inspectors[code];
    }
    void show(int code)
    {
        // The events are processed so that pending layout and paint work is done before a caller
        // measures or grabs the inspector.
        pane->selectItem(code);
        QCoreApplication::processEvents();
    }
    void save(const QString& name) const
    {
        pane->grab().save(QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(InspectorLooksTest, EveryInspectorFitsThePaneWithEvenMarginsShortOrTall)
{
    // Tall enough for all, and short enough that the sections scroll; the
    // date fields are wider with the time of day.
    const struct {
        int height;
        bool timeOfDay;
    } cases[] = {{900, false}, {380, false}, {380, true}};
    for (const auto& c : cases) {
        const int height = c.height;
        document->projectSettings()->setTimeOfDay(c.timeOfDay);
        pane->resize(InspectorLooks::PaneWidth, height);
        for (int code : {0, 1, 2, 3}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 high, time of day %3")
                             .arg(QLatin1String(TabNames[code]))
                             .arg(height)
                             .arg(c.timeOfDay)
                             .toStdString());
            show(code);
            QWidget* shown = inspector(code);
            EXPECT_LE(shown->minimumSizeHint().width(), InspectorLooks::PaneWidth);
            auto* scroll = shown->findChild<QScrollArea*>();
            // An assertion that ends the test, because the lines below use the scroll area without
            // a further check.
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            QWidget* viewport = scroll->viewport();
            EXPECT_LE(scroll->widget()->width(), viewport->width());
            // Every field inside a section keeps the side margin on both sides.
            const int right = viewport->width() - InspectorLooks::SideMargin;
            for (ExpandedView* section : shown->findChildren<ExpandedView*>()) {
                if (section->contentIsHidden())
                    continue;
                for (QWidget* field : section->content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (!field->isVisible())
                        continue;
                    SCOPED_TRACE(field->metaObject()->className() + (" " + field->objectName().toStdString()));
                    // Mapped into the viewport, so fields at different depths are measured from
                    // the same left edge. QRect::right() is the last column inside the rectangle,
                    // hence the + 1 below: a field at 10 that is 20 wide has right() 29 and ends
                    // at 30.
                    const QRect at(field->mapTo(viewport, QPoint(0, 0)), field->size());
                    EXPECT_GE(at.left(), InspectorLooks::SideMargin);
                    EXPECT_LE(at.right() + 1, right);
                }
            }
        }
    }
    EXPECT_LE(pane->minimumSizeHint().width(), InspectorLooks::PaneWidth);
}

TEST_F(InspectorLooksTest, FieldsStandInOneColumnAcrossTheInspectors)
{
    // The left edge expected of a field: the side margin, then the caption column, then the gap
    // between the columns. Item geometry is relative to the section's content widget, so one
    // number holds for sections at different heights.
    const int fieldColumn = InspectorLooks::SideMargin + InspectorLooks::CaptionColumnWidth + InspectorLooks::ColumnSpacing;
    for (int code : {0, 1, 2, 3}) {
        SCOPED_TRACE(TabNames[code]);
        show(code);
        int grids = 0;
        for (ExpandedView* section : inspector(code)->findChildren<ExpandedView*>()) {
            // The cast gives null for a content widget with another kind of layout or with none,
            // and such a section is skipped.
            auto* grid = qobject_cast<QGridLayout*>(section->content()->layout());
            if (!grid || section->contentIsHidden())
                continue;
            SCOPED_TRACE(section->labelHeaderTitle()->text().toStdString());
            // Rows with a caption and a field, not those spanning both columns.
            for (int index = 0; index < grid->count(); ++index) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
                if (column != 1)
                    continue;
                // Counts the sections that were measured, since the loop stops at the first item
                // starting in column 1. The check after the loop uses it to fail a tab where
                // nothing was compared at all.
                ++grids;
                EXPECT_EQ(grid->itemAt(index)->geometry().left(), fieldColumn) << "row " << row;
                break;
            }
        }
        EXPECT_GT(grids, 0);
    }
}

// Ways the appearance changes: the theme's table alone, or together with
// the desktop's palette as a running desktop does.
struct Switch {
    const char* name;
    bool withPalette;
};

TEST_F(InspectorLooksTest, EveryInspectorTakesTheAppearanceShownOrHiddenAtTheSwitch)
{
    const Switch switches[] = {{"theme only", false}, {"theme and desktop palette", true}};
    for (const Switch& change : switches) {
        for (int code : {0, 1, 2, 3}) {
            for (bool shownAtSwitch : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(QLatin1String(change.name), QLatin1String(TabNames[code]),
                                      shownAtSwitch ? QStringLiteral("shown") : QStringLiteral("hidden"))
                                 .toStdString());
                // A change of the theme's table alone reaches an inspector
                // that is drawn anew or shown again, not one on screen.
                if (shownAtSwitch && !change.withPalette)
                    continue;
                // Dark comes first because SetUp and the end of each round leave the light
                // appearance, so both passes are real changes.
                for (NamedColors::Appearance appearance : {NamedColors::Appearance::Dark, NamedColors::Appearance::Light}) {
                    // For the hidden case a neighbouring tab is up during the switch: code 1 waits
                    // behind tab 2, and code 3 wraps round to tab 0. The second show() then brings
                    // the tested inspector back with the new appearance already set.
                    show(shownAtSwitch ? code : (code + 1) % 4);
                    NamedColors::setCurrentAppearance(appearance);
                    if (change.withPalette)
                        QApplication::setPalette(appearance == NamedColors::Appearance::Dark ? darkDesktopPalette()
                                                                                            : lightPalette);
                    show(code);
                    QWidget* shown = inspector(code);
                    const QImage shot = shown->grab().toImage();
                    // Below the last section, the page's own background.
                    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() - 3),
                              themed("InspectorBackgroundColor", appearance));
                    for (QLabel* caption : shown->findChildren<QLabel*>()) {
                        if (!caption->isVisible() || caption->text().isEmpty() || !caption->isEnabled())
                            continue;
                        // Captions may use different colours, so this asks just that the text does
                        // not vanish into the background; the section titles below must match one
                        // exact colour. Disabled captions are left out.
                        EXPECT_NE(caption->palette().color(QPalette::WindowText).rgb(),
                                      themed("InspectorBackgroundColor", appearance))
                                << caption->text().toStdString();
                    }
                    for (ExpandedView* section : shown->findChildren<ExpandedView*>())
                        EXPECT_EQ(section->labelHeaderTitle()->palette().color(QPalette::WindowText).rgb(),
                                  themed("InspectorHeaderLabelFontColor", appearance));
                }
            }
        }
    }
}

TEST_F(InspectorLooksTest, RadioAndCheckRingsStandOutFromTheirFillInBothAppearances)
{
    for (NamedColors::Appearance appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        QApplication::setPalette(appearance == NamedColors::Appearance::Dark ? darkDesktopPalette() : lightPalette);
        for (int code : {0, 1, 2, 3}) {
            show(code);
            // Radio buttons and check boxes are gathered under their common base class, since the
            // checks below need nothing but the text and the palette.
            QList<QAbstractButton*> rings;
            for (QRadioButton* radio : inspector(code)->findChildren<QRadioButton*>())
                rings << radio;
            for (QCheckBox* check : inspector(code)->findChildren<QCheckBox*>())
                rings << check;
            for (QAbstractButton* ring : rings) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(TabNames[code]), ring->text(),
                                      appearance == NamedColors::Appearance::Dark ? QStringLiteral("dark")
                                                                                  : QStringLiteral("light"))
                                 .toStdString());
                // The style draws the ring a shade darker than the window
                // colour, over the base colour.
                const QPalette& palette = ring->palette();
                // darker(140) divides the brightness by 1.4. A grey window of 210 gives an outline
                // of 150: against a white fill of 255 the lightness differs by 105 and passes,
                // against a fill of 190 it differs by 40 and fails.
                const QColor outline = palette.color(QPalette::Window).darker(140);
                const QColor fill = palette.color(QPalette::Base);
                EXPECT_GE(std::abs(outline.lightness() - fill.lightness()), 50);
                EXPECT_EQ(fill.rgb(), themed("ControlViewType1FillColor", appearance));
                EXPECT_EQ(palette.color(QPalette::WindowText).rgb(), themed("ControlViewType1FontColor", appearance));
            }
        }
    }
}

TEST_F(InspectorLooksTest, ScreenshotsOfEveryTabInBothAppearances)
{
    const struct {
        const char* name;
        NamedColors::Appearance appearance;
    } looks[] = {{"light", NamedColors::Appearance::Light}, {"dark", NamedColors::Appearance::Dark}};
    // Each look is set in the colour table and in the application palette before the tabs are
    // shown. The rounds write one picture per tab and look, such as inspector-looks-task-dark.png.
    for (const auto& look : looks) {
        NamedColors::setCurrentAppearance(look.appearance);
        QApplication::setPalette(look.appearance == NamedColors::Appearance::Dark ? darkDesktopPalette()
                                                                                 : lightPalette);
        for (int code : {0, 1, 2, 3}) {
            show(code);
            save(QStringLiteral("inspector-looks-%1-%2").arg(QLatin1String(TabNames[code]), QLatin1String(look.name)));
            const QImage shot = pane->grab().toImage();
            // The strip above and the page below follow the appearance.
            EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() - 3),
                      themed("InspectorBackgroundColor", look.appearance));
        }
    }
}

} // namespace
