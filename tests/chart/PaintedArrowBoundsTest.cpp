#include "ChartFixture.h"
#include "ConnectionOrginizer.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PaintedArrowBounds.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <algorithm>

namespace {

bool holds(const std::vector<QRectF>& rects, const QRectF& rect)
{
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

class PaintedArrowBoundsTest : public ChartTest {
protected:
    std::unique_ptr<TimeAxis> axis;
    std::unique_ptr<RowOrganaizer> rows;
    PaintedArrowBounds painted;
    const QRectF everywhere{-1e6, -1e6, 2e6, 2e6};

    void TearDown() override
    {
        rows.reset();
        ChartTest::TearDown();
    }
    void build()
    {
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        axis = std::make_unique<TimeAxis>(&document);
        axis->fillMissingViewsReDrawVerticalLinesOnAllScreen(1600.0);
        rows = std::make_unique<RowOrganaizer>(&document, axis.get());
        rows->setContentWidth(5000.0);
        rows->reBuildAllRows();
        rows->addNotifications();
        connections().reDrawAllArrowsConnections();
    }
    ConnectionOrginizer& connections() const { return rows->connectionOrginizer(); }
    Relation* linkWithID(qint64 id, TaskProtocolMTG* from, TaskProtocolMTG* to, qint64 type = Relation::FS)
    {
        project->setRelationCurID(id);
        return link(from, to, type);
    }
    // The link's type changes and its arrow is laid out again.
    void retype(Relation* relation, qint64 type)
    {
        relation->setTypeOfRelation(type);
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, relation->uniqueID(), &document);
    }
    QRectF boundsOf(const Relation* relation) const { return connections().arrow(relation->uniqueID())->bounds; }
};

// A changed arrow repaints where the chart last knew it, also when it was
// laid out twice since (the organiser keeps only its last two places), and
// where it goes; each known by its link's id whether in the flat list of
// small ids or in the map, also after the flat list grew over an id only
// the map held.
TEST_F(PaintedArrowBoundsTest, AChangedArrowRepaintsWhereItWasLastKnown)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Task* c = addTask(QStringLiteral("c"));
    Relation* small = linkWithID(10, a, b);
    Relation* large = linkWithID(100'000, b, c);
    build();
    painted.reload(connections());
    // Two links made later, each noted as it is laid out, grow the flat
    // list past the large id.
    std::vector<Relation*> later;
    for (qint64 id : {60'000, 61'000}) {
        later.push_back(linkWithID(id, a, c));
        NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, id, &document);
        painted.changed({id}, connections(), everywhere);
    }

    for (Relation* relation : {small, large, later[0], later[1]}) {
        SCOPED_TRACE(relation->uniqueID());
        const QRectF known = boundsOf(relation);
        retype(relation, Relation::SS);
        const QRectF between = boundsOf(relation);
        retype(relation, Relation::FF);
        const QRectF now = boundsOf(relation);
        ASSERT_NE(known, between);
        ASSERT_NE(known, now);
        const std::vector<QRectF> repaint = painted.changed({relation->uniqueID()}, connections(), everywhere);
        EXPECT_TRUE(holds(repaint, known));
        EXPECT_TRUE(holds(repaint, now));
        // Noted: the next change starts from the new place.
        retype(relation, Relation::SS);
        retype(relation, Relation::FS);
        EXPECT_TRUE(holds(painted.changed({relation->uniqueID()}, connections(), everywhere), now));
    }
}

TEST_F(PaintedArrowBoundsTest, OnlyArrowsInViewAreRepainted)
{
    Task* a = addTask(QStringLiteral("a"));
    Task* b = addTask(QStringLiteral("b"));
    Relation* relation = link(a, b);
    build();
    painted.reload(connections());
    const QRectF before = boundsOf(relation);
    retype(relation, Relation::SS);
    const QRectF farAway(before.right() + 1e5, 0.0, 100.0, 100.0);
    EXPECT_TRUE(painted.changed({relation->uniqueID()}, connections(), farAway).empty());
    // An id the chart never knew has no place to repaint.
    EXPECT_TRUE(painted.changed({987'654}, connections(), everywhere).empty());
}

} // namespace
