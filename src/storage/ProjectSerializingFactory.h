#pragma once

#include "ArchiveDecoder.h"
#include "CalendarSerializingFactory.h"
#include "ConflictSerializingFactory.h"
#include "KeyedArchiver.h"
#include "Project.h"
#include "RelationSerializingFactory.h"
#include "ResorceSerializingFactory.h"
#include "TaskSerializingFactory.h"

#include <memory>
#include <optional>
#include <vector>

// The archive object of a whole project, the root of "Project.cbin", of
// every baseline and of the project half of an undo snapshot.
class ProjectSerializingFactory {
public:
    ProjectSerializingFactory() = default;
    // With `previous`, an earlier copy of the same document's plan, the
    // items whose records stand as that copy keeps them, but for their
    // numbers, share its records' values; only the others' are made. The
    // result is the same either way.
    static ProjectSerializingFactory initWithProject(const Project& project, ProjectDocument* document,
                                                     const ProjectSerializingFactory* previous = nullptr);

    // The stored plan as the project's loader takes it: the children's
    // values as their classes read them back, records of unknown kinds left
    // out.
    ProjectArchiveData readBack() const;
    // The rebuilt project. With `refrashProject`, or when the document has
    // no project yet, it becomes the document's project (and is returned);
    // otherwise use deserializedProjectCopy.
    Project* deserializedProject(bool refrashProject) const;
    // A free-standing project of the document that the document does not hold.
    std::unique_ptr<Project> deserializedProjectCopy() const;

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document);
    const QString& appVersion() const { return m_appVersion; }
    // Their values are shared with the copies made after this one wherever
    // an item changed no more than its numbers.
    const std::vector<TaskSerializingFactory>& tasks() const { return m_tasks; }
    // Shared with the copies made after this one while no link changed.
    const std::vector<RelationSerializingFactory>& relations() const { return *m_relations; }
    const std::vector<ResorceSerializingFactory>& resources() const { return m_resources; }
    const std::vector<ConflictSerializingFactory>& conflicts() const { return m_conflicts; }
    const std::optional<std::vector<CalendarSerializingFactory>>& calendars() const { return m_calendars; }
    // Carried only in memory (undo snapshots): files store no filter.
    qint64 filter() const { return m_scalars.filter; }
    void filter(qint64 value) { m_scalars.filter = value; }

    // Off only in tests, to show what the comparison of the records kept
    // from an earlier copy is for: with it off they are taken unseen.
    static void setRecordCheck(bool on) { s_recordCheck = on; }
    static bool recordCheck() { return s_recordCheck; }

    KeyedValue encodeWithCoder() const { return encodeWithCoder(nullptr); }
    // With `streamed`, the lists of children stand as placeholders that the
    // archiver fills member by member (KeyedArchiver::StreamedList).
    KeyedValue encodeWithCoder(KeyedArchiver::StreamedLists* streamed) const;
    // Records of unknown kinds are left out and reported in `coder`'s issues.
    static ProjectSerializingFactory initWithCoder(const ArchiveDecoder& coder);

private:
    // The project's own values; its lists of children stay empty here.
    ProjectArchiveData m_scalars;
    std::vector<TaskSerializingFactory> m_tasks;
    using Links = std::vector<RelationSerializingFactory>;
    std::shared_ptr<const Links> m_relations = std::make_shared<const Links>();
    std::vector<ResorceSerializingFactory> m_resources;
    std::vector<ConflictSerializingFactory> m_conflicts;
    std::optional<std::vector<CalendarSerializingFactory>> m_calendars;
    QString m_appVersion;
    ProjectDocument* m_document = nullptr;
    static inline bool s_recordCheck = true;
};
