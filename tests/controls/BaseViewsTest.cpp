/*
 * Checks the small view classes by driving real widgets: clicks, keys and wheel events are sent to
 * them and the signals, scroll position or event state read back, while painting is judged by
 * single pixels of a grabbed or hand-made image. The table tests share a fixture with fixed row
 * heights, so a row number can be turned into a point. Colours in the paint tests are chosen so
 * that an unwanted background would stand out. The appearance set in the note test is global state
 * and has to be put back afterwards.
 */
#include "CleanRowView.h"
#include "ClearTableRowView.h"
#include "FlippedView.h"
#include "NamedColors.h"
#include "NoteScrollView.h"
#include "QtPrinters.h"
#include "ScrollViewPassive.h"
#include "TableViewExtended.h"
#include "ThemedPainting.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Ten rows of 20 pixels, two columns, shown.
struct TableFixture {
    // Declared before the table, so the table is destroyed first and does not outlive its model.
    QStandardItemModel model{10, 2};
    TableViewExtended table;

    TableFixture()
    {
        for (int row = 0; row < 10; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row)));
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // rowPoint relies on rows of exactly 20 pixels, so the default and the minimum are set to
        // the same height.
        table.verticalHeader()->setDefaultSectionSize(20);
        table.verticalHeader()->setMinimumSectionSize(20);
        // Ten rows end at 200 in the viewport, so a height of 400 leaves empty space below them
        // for a click that hits no row.
        table.resize(300, 400);
        table.show();
    }

    // Viewport coordinates, halfway down the row: row 3 covers 60 to 79 and gives (10, 70).
    QPoint rowPoint(int row) const { return QPoint(10, row * 20 + 10); }
};

// Coordinates are the image's own pixels, not logical ones; with a device pixel ratio of 2 they
// are twice the painted position.
QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace

TEST(TableViewExtended, ReportsClicksOnRowsOnly)
{
    TableFixture fixture;
    QSignalSpy clicks(&fixture.table, &TableViewExtended::didClickedRow);
    QSignalSpy rightClicks(&fixture.table, &TableViewExtended::didRightMouseClickkedRow);

    QTest::mouseClick(fixture.table.viewport(), Qt::LeftButton, {}, fixture.rowPoint(3));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
    EXPECT_EQ(fixture.table.selectedRowIndexes(), QList<int>{3});

    // Below the last row: the table still handles the click, nobody is told.
    QTest::mouseClick(fixture.table.viewport(), Qt::LeftButton, {}, QPoint(10, 300));
    EXPECT_EQ(clicks.count(), 1);

    const QPoint where = fixture.rowPoint(3) + QPoint(5, 2);
    QTest::mouseClick(fixture.table.viewport(), Qt::RightButton, {}, where);
    ASSERT_EQ(rightClicks.count(), 1);
    EXPECT_EQ(rightClicks.at(0).at(0).toInt(), 3);
    // The signal gives the point in the table's coordinates. The viewport lies inside the table,
    // beside its headers, so the click position has to be mapped before comparing.
    EXPECT_EQ(rightClicks.at(0).at(1).toPoint(), fixture.table.viewport()->mapTo(&fixture.table, where));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(TableViewExtended, DeleteKeyRemovesTheSelectedRows)
{
    // A refusal is expected only for a delete with nothing selected. Return and the dead key must
    // cause neither signal, even with rows selected.
    const struct {
        const char* name;
        Qt::Key key;
        QList<int> selected;
        QList<int> removed;
        bool refused;
    } cases[] = {
        {"delete with rows 2 and 5", Qt::Key_Backspace, {2, 5}, {2, 5}, false},
        {"delete with nothing selected", Qt::Key_Backspace, {}, {}, true},
        {"delete key", Qt::Key_Delete, {2, 5}, {2, 5}, false},
        {"return", Qt::Key_Return, {2, 5}, {}, false},
        {"dead key", Qt::Key_Dead_Acute, {2, 5}, {}, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        TableFixture fixture;
        fixture.table.clearSelection();
        for (int row : item.selected)
            fixture.table.selectionModel()->select(fixture.model.index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy removed(&fixture.table, &TableViewExtended::removeRows);
        QSignalSpy refused(&fixture.table, &TableViewExtended::removeRefused);
        // Sent by hand: QTest cannot type a dead key, which carries no text.
        const QString text = item.key == Qt::Key_Dead_Acute ? QString() : QString(QChar(item.key == Qt::Key_Return ? 13 : 8));
        // Backspace and Delete both carry character 8 here and differ only in the key code; Return
        // carries 13 and the dead key an empty text.
        QKeyEvent press(QEvent::KeyPress, item.key, Qt::NoModifier, text);
        QApplication::sendEvent(&fixture.table, &press);
        EXPECT_EQ(refused.count(), item.refused ? 1 : 0);
        if (item.removed.isEmpty()) {
            EXPECT_EQ(removed.count(), 0);
        } else {
            // The signal comes once with the whole list, not once per row, and the next line needs
            // that one entry to exist.
            ASSERT_EQ(removed.count(), 1);
            EXPECT_EQ(removed.at(0).at(0).value<QList<int>>(), item.removed);
        }
    }
}

TEST(FlippedView, HalfTransparentColourShowsOverTheWindowBackground)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(palette);
    window.resize(40, 40);
    FlippedView* view = new FlippedView(&window);
    view->setGeometry(0, 0, 40, 40);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(view->vColor().has_value());

    // With no colour set the view paints nothing of its own, so the window's blue comes through
    // unchanged.
    QImage plain = window.grab().toImage();
    EXPECT_EQ(pixel(plain, 20, 20), QColor(0, 0, 255));

    view->setVColor(QColor(255, 0, 0, 128));
    window.grab();
    // Painting twice must not pile the colour up.
    const QImage image = window.grab().toImage();
    const QColor seen = pixel(image, 20, 20);
    // Alpha 128 of 255 over blue gives red 255 × 128 / 255 = 128 and leaves 127 of the blue; the
    // margin of 2 allows for rounding. Colour laid on twice would give red near 192 and blue near
    // 63.
    EXPECT_NEAR(seen.red(), 128, 2);
    EXPECT_NEAR(seen.blue(), 127, 2);
    EXPECT_EQ(seen.green(), 0);
}

TEST(CleanRowView, DrawsOnlyTheSeparatorAtTheRowBottom)
{
    EXPECT_EQ(CleanRowView::separatorRect(QRectF(0, 0, 200, 24)), QRectF(0, 23.5, 200, 0.5));

    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QString()));
    CleanRowView clean;
    ClearTableRowView clear;
    const QColor separator = ThemedPainting::color(QStringLiteral("TableSeperatorColor"));
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 24);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        // A strong red, so any selection background painted by a delegate would show up in the
        // white areas checked below.
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 0));

        QImage image(200, 48, QImage::Format_ARGB32_Premultiplied);
        // The 200 by 48 pixels stand for a row of 100 by 24. At this ratio the separator, half a
        // unit high at 23.5, fills exactly pixel row 47, and row 46 must stay white.
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            clean.paint(&painter, option, model.index(0, 0));
        }
        EXPECT_EQ(pixel(image, 100, 47), separator);
        EXPECT_EQ(pixel(image, 0, 47), separator);
        EXPECT_EQ(pixel(image, 199, 47), separator);
        EXPECT_EQ(pixel(image, 100, 46), QColor(Qt::white));
        EXPECT_EQ(pixel(image, 100, 10), QColor(Qt::white));

        // Wiped again, or the separator drawn by the first delegate would still be there when the
        // second one is checked.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            clear.paint(&painter, option, model.index(0, 0));
        }
        EXPECT_EQ(pixel(image, 100, 47), QColor(Qt::white));
        EXPECT_EQ(pixel(image, 100, 10), QColor(Qt::white));
    }
}

TEST(ScrollViewPassive, LeavesTheWheelToTheViewBehind)
{
    // Qt hands an ignored wheel event on to the parent widget; a plain
    // scroll area takes it and scrolls, the passive one ignores it.
    for (bool passive : {false, true}) {
        SCOPED_TRACE(passive);
        std::unique_ptr<QScrollArea> area(passive ? new ScrollViewPassive : new QScrollArea);
        QWidget* content = new QWidget;
        content->resize(280, 2000);
        // The scroll area takes ownership of the content, so it is not deleted here.
        area->setWidget(content);
        area->resize(300, 200);
        area->show();

        const QPointF at(50, 50);
        // An angle of -120 is one notch downwards. The content is 2000 high in an area of 200, so
        // there is room to scroll and a value still at 0 means the wheel was left alone.
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        EXPECT_EQ(wheel.isAccepted(), !passive);
        EXPECT_EQ(area->verticalScrollBar()->value() > 0, !passive);
    }
}

TEST(NoteScrollView, PaintsTheThemedFrameInBothSchemes)
{
    for (auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        NamedColors::setCurrentAppearance(appearance);
        NoteScrollView note;
        auto* text = new QLabel(QStringLiteral("Note"));
        // Magenta would appear at the label's corner if the label filled its own background, which
        // the second pixel check would catch.
        text->setPalette(QPalette(QColor(255, 0, 255)));
        note.setWidget(text);
        note.resize(80, 60);
        note.show();
        const QImage image = note.grab().toImage();
        const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
        EXPECT_EQ(pixel(image, 40, 1), fill);
        // The content is transparent: the fill shows behind the text.
        EXPECT_EQ(pixel(image, text->width() - 2, text->height() - 1), fill);
    }
    // The appearance is shared by the whole process, so it is set back to light for the tests that
    // run after this one.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
}

TEST(CleanRowView, ASelectedRowInATableShowsTheTableBackground)
{
    // Kind 0 tries CleanRowView, kind 1 ClearTableRowView. The table does not own its delegate, so
    // each gets the table as parent to be deleted with it.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        TableFixture fixture;
        QPalette palette = fixture.table.palette();
        palette.setColor(QPalette::Base, QColor(250, 250, 250));
        palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
        fixture.table.setPalette(palette);
        fixture.table.setShowGrid(false);
        if (kind == 0)
            fixture.table.setItemDelegate(new CleanRowView(&fixture.table));
        else
            fixture.table.setItemDelegate(new ClearTableRowView(&fixture.table));
        fixture.table.selectRow(2);
        const QImage image = fixture.table.viewport()->grab().toImage();
        // Column 1 has no items, so no text can cover the pixel. Its y of 45 lies in the selected
        // row 2, which spans 40 to 59, well away from the separator at the bottom.
        EXPECT_EQ(pixel(image, fixture.table.columnViewportPosition(1) + 20, 2 * 20 + 5), QColor(250, 250, 250));
    }
}

TEST(FlippedView, AClickInAnInactiveWindowReachesTheView)
{
    struct CountingView : FlippedView {
        int presses = 0;
        void mousePressEvent(QMouseEvent* event) override
        {
            ++presses;
            FlippedView::mousePressEvent(event);
        }
    };
    QWidget first;
    first.resize(100, 100);
    auto* view = new CountingView;
    // The window becomes the parent and deletes the view, so it must not be deleted by hand.
    view->setParent(&first);
    view->setGeometry(0, 0, 100, 100);
    QWidget second;
    second.resize(100, 100);
    first.show();
    second.show();
    QApplication::setActiveWindow(&second);
    // The test means nothing if the first window is still active, so it stops here in that case.
    ASSERT_FALSE(first.isActiveWindow());

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(view->presses, 1);
    // Clicking also gives it the keyboard focus, which needs its window active.
    EXPECT_EQ(view->focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);
}
