/*
 * Gives document tests a temporary folder and helpers that fill a document, turn it into bytes and
 * look at what lies on disk. addPlan builds a group, its tasks and a closing milestone, and joins
 * them through link, which enters each relation in the project and at both of its ends. archived
 * puts the project and its settings into one byte array, so a test can compare two states of a
 * document by comparing bytes.
 */
#pragma once

#include "CVDocument.h"
#include "DocumentArchive.h"
#include "Group.h"
#include "MileStone.h"
#include "PackageFolder.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"
#include "TimePoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Documents on disk in a folder of their own, with a small plan to store.
class DocumentTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // TearDown runs after a failed test too, so a failure injected by one test does not carry
        // over into the next.
        PackageFolder::setFailureInjection({});
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // A group of `tasks` tasks in a chain of links and a milestone.
    static void addPlan(CVDocument& document, int tasks = 3)
    {
        Project* project = document.project();
        auto* group = static_cast<Group*>(project->addTasksObject(
            Group::initWithDefaultsAndTitle(QStringLiteral("Phase"), -1, -1, &document)));
        TaskProtocolMTG* previous = nullptr;
        for (int i = 0; i < tasks; ++i) {
            auto* task = static_cast<Task*>(project->addTasksObject(
                Task::initWithDefaultsAndTitle(QStringLiteral("Step %1").arg(i), -1, group->uniqueID(), &document)));
            task->father(group->uniqueID());
            // The first task has nothing before it. With the default of 3 the links are Step 0 to
            // Step 1, Step 1 to Step 2 and, after the loop, Step 2 to Done.
            if (previous)
                link(document, previous, task);
            previous = task;
        }
        auto* end = static_cast<MileStone*>(project->addTasksObject(
            MileStone::initWithDefaultsAndTitle(QStringLiteral("Done"), -1, group->uniqueID(), &document)));
        end->father(group->uniqueID());
        link(document, previous, end);
        project->formWBSStrings();
    }
    static void link(CVDocument& document, TaskProtocolMTG* from, TaskProtocolMTG* to)
    {
        Project* project = document.project();
        const qint64 id = project->relationCurID();
        // The counter moves on before the relation is added, so the next link gets an ID of its
        // own.
        project->setRelationCurID(id + 1);
        Relation* relation = project->addRelation(
            std::make_unique<Relation>(&document, id, from->uniqueID(), to->uniqueID(), Relation::FS, 0.0));
        from->relations().insert(id);
        to->relations().insert(id);
        // The scope lasts until link returns, so checkDates does its work inside it.
        Project::ChangeScope scope(project);
        relation->checkDates();
    }
    static Task* firstTask(const CVDocument& document)
    {
        for (TaskProtocolMTG* item : document.project()->items())
            if (auto* task = dynamic_cast<Task*>(item))
                return task;
        return nullptr;
    }
    // The whole state as the archives hold it.
    static QByteArray archived(CVDocument& document)
    {
        return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document.project(), &document)) +
               DocumentArchive::archivedData(
                   ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document));
    }
    // The files under a folder, by relative path.
    static QStringList filesUnder(const QString& root)
    {
        PackageMembers members;
        QString error;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void. A failed read is recorded and the test goes on with whatever members holds.
        EXPECT_TRUE(PackageFolder::read(root, &members, &error)) << error.toStdString();
        return members.keys();
    }
public:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failure here leaves writeFile but not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened gives the same empty array as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

protected:
    // Nothing half-written beside the documents.
    QStringList leftovers() const
    {
        // The pattern wants a leading dot, which makes a name hidden on Unix, so Hidden has to be
        // asked for. Only the top level of the folder is listed.
        return QDir(folder.path()).entryList({QStringLiteral(".*saving*")}, QDir::AllEntries | QDir::Hidden);
    }
};
