/*
 * Builds a small sound plan, breaks one thing in it at a time, and checks that the checker reports
 * the rule that was broken. The fixture's build() fills the public pointers, a table pairs a
 * rule's name with a lambda that does the damage through them, and the loop starts a fresh
 * document for each case so that damage does not carry over. The cases mean something only if the
 * plan is sound to begin with, which is asserted before the table is run.
 */
#include "ModelFixture.h"
#include "PlanInvariants.h"

#include <functional>

// The plan rules' checker sees each kind of breach, and nothing in a sound
// plan: a group of two linked tasks and a milestone.

namespace {

// The borrowed names and the members are public because the case lambdas reach them through a
// PlanInvariantsTest reference.
class PlanInvariantsTest : public ModelTest {
public:
    using ModelTest::at;
    using ModelTest::project;
    using ModelTest::wed;

    void build()
    {
        holder = addGroup(QStringLiteral("G"));
        first = addTask(QStringLiteral("A"), holder->uniqueID());
        second = addTask(QStringLiteral("B"), holder->uniqueID());
        point = addMileStone(QStringLiteral("M"));
        // Rows are set before the outline numbers are formed, and links are made before the items
        // are re-dated.
        first->setCurentPosition(1);
        second->setCurentPosition(2);
        point->setCurentPosition(3);
        project->formWBSStrings();
        ab = link(first, second, Relation::FS, 3600);
        link(holder, point, Relation::FF);
        project->refreshAllTasks();
        project->reloadDates();
    }

    Group* holder = nullptr;
    Task* first = nullptr;
    Task* second = nullptr;
    MileStone* point = nullptr;
    Relation* ab = nullptr;
};

} // namespace

TEST_F(PlanInvariantsTest, EachBrokenRuleIsReportedUnderItsName)
{
    build();
    PlanInvariants::Options stable;
    stable.redateStable = true;
    ASSERT_EQ(PlanInvariants::violations(*project, stable), QStringList());

    const struct {
        const char* rule;
        std::function<void(PlanInvariantsTest&)> breakIt;
    } cases[] = {
        {"outline", [](PlanInvariantsTest& t) { t.point->setCurentPosition(7); }},
        {"outline", [](PlanInvariantsTest& t) { t.point->formWBSStringFromString(QString(), 5); }},
        {"start-after-end",
         [](PlanInvariantsTest& t) { t.holder->setDates(t.holder->endDate(), t.holder->startDate()); }},
        {"group-encloses",
         [](PlanInvariantsTest& t) { t.holder->setDates(t.second->startDate(), t.holder->endDate()); }},
        {"group-rollup", [](PlanInvariantsTest& t) { t.holder->setDates(t.at(2024, 3, 1, 8), t.at(2024, 3, 29, 17)); }},
        {"project-bounds", [](PlanInvariantsTest& t) { t.project->setStartDate(t.wed(8)); }},
        {"project-rollup", [](PlanInvariantsTest& t) { t.project->setEndDate(t.at(2024, 3, 29, 17)); }},
        {"link-rule", [](PlanInvariantsTest& t) { t.ab->setConnectionTimeBuffer(28800); }},
        {"link-demand", [](PlanInvariantsTest& t) { t.ab->setConnectionTimeBuffer(28800); }},
        {"structure", [](PlanInvariantsTest& t) { t.first->relations().insert(99); }},
        {"store-rebuild", [](PlanInvariantsTest& t) { t.first->relations().insert(99); }},
        {"redate-stable", [](PlanInvariantsTest& t) { t.ab->setConnectionTimeBuffer(28800); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SetUp();
        build();
        c.breakIt(*this);
        QStringList kinds;
        for (const QString& violation : PlanInvariants::violations(*project, stable))
            kinds << PlanInvariants::kindOf(violation);
        // One change may break several rules, so the name has to be among the kinds reported, not
        // the only one. The lag raised to 28800 s, in a plan dated for 3600 s, serves three cases.
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(c.rule))) << kinds.join(QStringLiteral(", ")).toStdString();
    }
}
