#pragma once

#include "ModelFixture.h"

#include <map>

// A plan built from an outline written as one token per row, in row order:
// the leading dots give the depth, a title that starts with a capital letter
// is a group, one that starts with "m" a milestone, any other a task.
class OutlineTest : public ModelTest {
protected:
    std::map<QString, qint64> ids;

    void build(const QString& outline)
    {
        std::vector<qint64> open;
        for (const QString& token : outline.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            qsizetype depth = 0;
            while (token.at(depth) == QLatin1Char('.'))
                ++depth;
            const QString title = token.mid(depth);
            open.resize(static_cast<std::size_t>(depth));
            const qint64 father = open.empty() ? -1 : open.back();
            TaskProtocolMTG* made = title.at(0).isUpper() ? static_cast<TaskProtocolMTG*>(addGroup(title, father))
                                    : title.startsWith(QLatin1Char('m'))
                                        ? static_cast<TaskProtocolMTG*>(addMileStone(title, father))
                                        : static_cast<TaskProtocolMTG*>(addTask(title, father));
            ids[title] = made->uniqueID();
            open.push_back(made->uniqueID());
        }
        project->formWBSStrings();
    }
    TaskProtocolMTG* item(const QString& title) const { return project->taskFromID(ids.at(title)); }
    qint64 id(const QString& title) const { return ids.at(title); }
};
