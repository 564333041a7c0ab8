#pragma once

#include "KeyedUnarchiver.h"
#include "ProjectSerializingFactory.h"
#include "ProjectSettingsSerializingFactory.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// An archive object read from bytes, or why it could not be.
template <typename Factory>
struct ArchiveRead {
    std::optional<Factory> archive;
    // Why the bytes could not be read; empty when they could.
    QString error;
    // What was passed over while reading (wrong types, unknown kinds).
    QStringList issues;

    bool ok() const { return archive.has_value(); }
};

// The bytes of the document members "Project.cbin" (and baselines) and
// "Settings.cbin": keyed archives whose root is the project's or the
// settings' archive object. Reading refuses an archive whose root is of
// another class: a document that cannot be read is an error, never a
// default project.
class DocumentArchive {
public:
    // No bytes, with the reason in `error` when given, for a plan too large
    // to be written.
    static QByteArray archivedData(const ProjectSerializingFactory& project, QString* error = nullptr);
    static QByteArray archivedData(const ProjectSettingsSerializingFactory& settings, QString* error = nullptr);
    static ArchiveRead<ProjectSerializingFactory> unarchivedProject(const QByteArray& data,
                                                                    const KeyedArchiveLimits& limits = {});
    static ArchiveRead<ProjectSettingsSerializingFactory> unarchivedSettings(const QByteArray& data,
                                                                             const KeyedArchiveLimits& limits = {});
};
