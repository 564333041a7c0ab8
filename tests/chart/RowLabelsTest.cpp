#include "ChartFixture.h"

#include "RowLabels.h"

namespace {

class RowLabelsTest : public ChartTest {};

TEST_F(RowLabelsTest, TextsByChoice)
{
    Group* group = addGroup(QStringLiteral("Build"));
    Task* task = addTask(QStringLiteral("Walls"), group->uniqueID());
    project->formWBSStrings();
    const ProjectSettings* settings = document.projectSettings();
    struct Case {
        const char* name;
        quint64 choice;
        const TaskProtocolMTG* item;
        QString text;
    };
    const Case cases[] = {
        {"nothing", 0, task, QString()},
        {"title", 1, task, QStringLiteral("Walls")},
        {"assignments of a group show nothing", 2, group, QString()},
        {"unknown choice", 9, task, QString()},
        {"completion", 7, task, task->complitedStringValue()},
        {"duration", 6, task, task->durationStringValue()},
        {"effort of a group", 5, group, group->effortStringValue()},
        {"cost", 8, task, task->taskCostStringValue()},
        {"start", 3, task, RowLabels::dateText(*task->startDate(), settings->timeOfDay())},
        {"end", 4, task, RowLabels::dateText(*task->endDate(), settings->timeOfDay())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowLabels::labelText(c.choice, *c.item, settings), c.text);
    }
    EXPECT_EQ(RowLabels::prefixText(1, *task), QStringLiteral("1.1"));
    EXPECT_EQ(RowLabels::prefixText(2, *task), QString::number(task->curentPosition()));
    EXPECT_EQ(RowLabels::prefixText(3, *task), QString::number(task->uniqueID()));
    EXPECT_EQ(RowLabels::prefixText(0, *task), QString());
    // Monday 4 March 2024, with and without the time of day.
    EXPECT_EQ(RowLabels::dateText(at(2024, 3, 4, 8, 30), false), QStringLiteral("Mon 04/03/2024"));
    EXPECT_EQ(RowLabels::dateText(at(2024, 3, 4, 8, 30), true), QStringLiteral("Mon 04/03/2024 08:30"));
}

TEST_F(RowLabelsTest, CompletionReplacesTheLabelsWhileShown)
{
    ProjectSettings* settings = document.projectSettings();
    settings->leftLabelPrefix(1);
    settings->setLeftLabelInfo(1);
    settings->setRightLabelInfo(6);
    const RowLabels::Choices normal = RowLabels::choices(settings, false);
    EXPECT_EQ(normal.leftLabelPrefix, 1u);
    EXPECT_EQ(normal.leftLabelInfo, 1u);
    EXPECT_EQ(normal.rightLabelInfo, 6u);
    const RowLabels::Choices completion = RowLabels::choices(settings, true);
    EXPECT_EQ(completion.leftLabelPrefix, 0u);
    EXPECT_EQ(completion.leftLabelInfo, 0u);
    EXPECT_EQ(completion.rightLabelInfo, 7u);
}

} // namespace
