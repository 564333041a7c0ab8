#include "ChartFixture.h"

#include "GantaTableModel.h"
#include "Group.h"
#include "MSPImport.h"
#include "OutlinePopovers.h"
#include "OutlineViewHideableOutline.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

// The outline of a real plan written by Microsoft Project, drawn into a
// picture to look at: a collapsed group, a scrolled view and an edit in
// progress; then with the notes and the resources popovers open, and with
// a row dragged over another.
TEST(OutlineLook, ARealPlanDrawn)
{
    QFile file(QStringLiteral(CORVANE_MSPDI_TESTDATA "/mpxj-legacy-sample.xml"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the shared test plans are not here";
    InMemoryDocument document;
    ASSERT_NE(MSPImport::importData(file.readAll(), file.fileName(), &document), nullptr);
    RowOrganaizer rows(&document, nullptr);
    GantaTableModel model(&document, &rows);
    rows.setListener(&model);
    rows.reBuildAllRows();
    rows.addNotifications();
    ASSERT_GT(model.rowCount(), 0);

    OutlineViewHideableOutline view(&model);
    view.showAllColumns();
    view.resize(1500, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The second top-level group collapsed, in the outline and so in the chart.
    QModelIndex lastGroup;
    for (int row = 0, groups = 0; row < model.rowCount() && groups < 2; ++row) {
        if (model.hasChildren(model.index(row, 0)) && ++groups == 2)
            lastGroup = model.index(row, 0);
    }
    ASSERT_TRUE(lastGroup.isValid());
    view.collapse(lastGroup);
    EXPECT_TRUE(TaskProtocolMTG::asGroup(model.itemOf(lastGroup))->collapsedInUI());
    view.verticalScrollBar()->setValue(2);

    // A duration being typed in the first task row that shows.
    QModelIndex task;
    for (int row = 0; row < 40 && !task.isValid(); ++row) {
        const QModelIndex at = view.indexAt(QPoint(5, 5 + row * 30));
        if (at.isValid() && model.itemOf(at) && model.itemOf(at)->isTask())
            task = at.siblingAtColumn(GantaTableModel::DurationColumn);
    }
    ASSERT_TRUE(task.isValid());
    view.setCurrentIndex(task);
    QTest::keyClick(&view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(task));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("3d 4"));
    QApplication::processEvents();

    // The pointer over an empty notes cell.
    const QModelIndex emptyNote = task.siblingAtColumn(GantaTableModel::NotesColumn);
    view.scrollTo(emptyNote);
    QTest::mouseMove(view.viewport(), view.visualRect(emptyNote).center());
    QApplication::processEvents();
    const QImage picture = view.grab().toImage();
    const QString path = QStringLiteral(CORVANE_TEST_OUTPUT_DIR "/outline.png");
    ASSERT_TRUE(picture.save(path));
    // Something was drawn: the picture is not one colour.
    const QRgb first = picture.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 7)
        for (int x = 0; x < picture.width() && !varied; x += 7)
            varied = picture.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    QTest::keyClick(editor, Qt::Key_Escape);

    // Each popover drawn over the outline where it opened.
    const QModelIndex row = task.siblingAtColumn(GantaTableModel::TitleColumn);
    for (int column : {GantaTableModel::NotesColumn, GantaTableModel::AssignedColumn}) {
        const QModelIndex at = row.siblingAtColumn(column);
        view.scrollTo(at);
        OutlinePopover* popover = view.openPopover(at);
        ASSERT_NE(popover, nullptr);
        if (auto* notes = qobject_cast<NotesPopover*>(popover))
            QTest::keyClicks(notes->editor(), QStringLiteral("Check the crane booking"));
        QApplication::processEvents();
        const QImage outline = view.grab().toImage();
        const QImage shown = popover->grab().toImage();
        const QPoint place = view.mapFromGlobal(popover->pos());
        QImage scene(std::max(outline.width(), place.x() + shown.width()),
                     std::max(outline.height(), place.y() + shown.height()), QImage::Format_ARGB32);
        scene.fill(Qt::white);
        QPainter painter(&scene);
        painter.drawImage(0, 0, outline);
        painter.drawImage(place, shown);
        painter.end();
        const QString name = column == GantaTableModel::NotesColumn ? QStringLiteral("outline-notes.png")
                                                                   : QStringLiteral("outline-resources.png");
        ASSERT_TRUE(scene.save(QStringLiteral(CORVANE_TEST_OUTPUT_DIR "/") + name));
        popover->close();
        QApplication::processEvents();
    }
    // A row dragged over the top edge of another: the drop line shows there.
    {
        std::unique_ptr<QMimeData> dragged(model.mimeData({row}));
        const QRect under = view.visualRect(view.indexBelow(view.indexBelow(row)));
        const QPoint at(under.center().x(), under.top() + 1);
        QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        ASSERT_TRUE(view.grab().save(QStringLiteral(CORVANE_TEST_OUTPUT_DIR "/outline-drop.png")));
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.viewport(), &leave);
    }
    rows.setListener(nullptr);
}
