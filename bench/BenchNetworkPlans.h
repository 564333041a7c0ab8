#pragma once

// The plan the network diagram benchmarks share.

#include "CVDocument.h"
#include "DateHelper.h"
#include "Group.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"
#include "UndoRedoManager.h"

#include <QLocale>
#include <QTimeZone>

#include <memory>
#include <vector>

// The linked outline's shape (10 phases of 10 parts of 100 tasks, each task
// linked to the next and to the one seven on, 15,000 links) in a document
// the diagram can show. With `distinctTitles` every task has a title of its own, of the length
// plans have ("Task 17: check and hand over part 3 of phase 1"), so that
// measuring titles cannot lean on repeats.
struct ShownOutline {
    std::unique_ptr<CVDocument> document;
    std::vector<Task*> leaves;

    explicit ShownOutline(bool distinctTitles = false)
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
        document = CVDocument::newDocument();
        Project* project = document->project();
        std::vector<qint64> first;
        for (const auto& [id, item] : project->tasks())
            first.push_back(id);
        project->removeTasks(first);
        Project::ChangeScope scope(project);
        qint64 row = 0;
        for (int i = 0; i < 10; ++i) {
            TaskProtocolMTG* top = project->addTasksObject(
                Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), row, -1, document.get()));
            top->setCurentPosition(row++);
            for (int j = 0; j < 10; ++j) {
                TaskProtocolMTG* middle = project->addTasksObject(
                    Group::initWithDefaultsAndTitle(QStringLiteral("Part"), row, top->uniqueID(), document.get()));
                middle->setCurentPosition(row++);
                middle->father(top->uniqueID());
                for (int k = 0; k < 100; ++k) {
                    const QString title = distinctTitles
                        ? QStringLiteral("Task %1: check and hand over part %2 of phase %3").arg(row).arg(j).arg(i)
                        : QStringLiteral("Task");
                    auto* task = static_cast<Task*>(project->addTasksObject(
                        Task::initWithDefaultsAndTitle(title, row, middle->uniqueID(), document.get())));
                    task->setCurentPosition(row++);
                    task->father(middle->uniqueID());
                    leaves.push_back(task);
                }
            }
        }
        qint64 id = project->relationCurID();
        int links = 0;
        const auto link = [&](std::size_t from, std::size_t to) {
            project->addRelation(std::make_unique<Relation>(document.get(), id, leaves[from]->uniqueID(),
                                                            leaves[to]->uniqueID(), Relation::FS, 0.0));
            leaves[from]->relations().insert(id);
            leaves[to]->relations().insert(id);
            ++id;
            ++links;
        };
        for (std::size_t i = 0; i + 1 < leaves.size(); ++i)
            link(i, i + 1);
        for (std::size_t i = 0; i + 7 < leaves.size() && links < 15000; ++i)
            link(i, i + 7);
        project->setRelationCurID(id);
        document->undoRedoManager()->reset();
    }
};

