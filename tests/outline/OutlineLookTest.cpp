#include "ChartFixture.h"

#include "GantaTableModel.h"
#include "Group.h"
#include "MSPImport.h"
#include "OutlineViewHideableOutline.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

// The outline of a real plan written by Microsoft Project, drawn into a
// picture to look at: a collapsed group, a scrolled view and an edit in
// progress.
TEST(OutlineLook, ARealPlanDrawn)
{
    QFile file(QStringLiteral(CORVANE_MSPDI_TESTDATA "/mpxj-legacy-sample.xml"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the shared test plans are not here";
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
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
    rows.setListener(nullptr);
    DateHelper::configureFromSystem();
}
