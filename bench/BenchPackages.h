#pragma once

// Writing a generated plan as a document package, for the benchmarks that
// open, save or show documents.

#include "CVDocument.h"
#include "DocumentArchive.h"
#include "InMemoryDocument.h"
#include "PackageFolder.h"
#include "ProjectSettings.h"
#include "UndoRedoManager.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes the document's plan and settings as the package at `path`; stops
// the benchmark program when that fails. Answers the plan's archived bytes.
inline QByteArray writePlanPackage(InMemoryDocument& document, const QString& path)
{
    QByteArray projectBytes =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document.project(), &document));
    PackageMembers members;
    members.insert(CVDocument::ProjectMember, {projectBytes, QDateTime::currentDateTime()});
    members.insert(CVDocument::SettingsMember,
                   {DocumentArchive::archivedData(
                        ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document)),
                    QDateTime::currentDateTime()});
    QString error;
    if (!PackageFolder::write(path, members, &error))
        qFatal("%s", qPrintable(error));
    return projectBytes;
}

// Waits until every undo and redo step's bytes are written.
inline void waitForSteps(const UndoRedoManager& manager)
{
    for (const UndoObject& step : manager.undoArr())
        step.waitUntilPrepared();
    for (const UndoObject& step : manager.redoArr())
        step.waitUntilPrepared();
}
