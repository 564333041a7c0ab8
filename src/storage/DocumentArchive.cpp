#include "DocumentArchive.h"

#include "ArchiveKeys.h"
#include "KeyedArchiver.h"

#include <new>

namespace {

template <typename Factory>
ArchiveRead<Factory> unarchived(const QByteArray& data, const KeyedArchiveLimits& limits, const QString& className)
{
    ArchiveRead<Factory> result;
    const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(data, limits);
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    const KeyedCompound* root = read.root->toObject(className);
    if (!root) {
        const KeyedCompound* other = read.root->toObject();
        result.error = other ? QStringLiteral("The archive holds a %1, not a %2.").arg(other->className, className)
                             : QStringLiteral("The archive holds no %1.").arg(className);
        return result;
    }
    // Every reference takes a byte at least: a document whose lists hold
    // many times more members than it has bytes refers to shared lists over
    // and over.
    ArchiveIssues issues(std::max<quint64>(1'000'000, 4 * static_cast<quint64>(data.size())));
    result.archive = Factory::initWithCoder(ArchiveDecoder(*root, issues));
    if (issues.exhausted()) {
        result.archive.reset();
        result.error = QStringLiteral("The archive's lists refer to more values than a document may hold.");
        return result;
    }
    result.issues = issues.issues();
    if (issues.count() > issues.issues().size())
        result.issues.append(QStringLiteral("... and %1 more.").arg(issues.count() - issues.issues().size()));
    return result;
}

} // namespace

QByteArray DocumentArchive::archivedData(const ProjectSerializingFactory& project, QString* error)
{
    // The items' values are made one at a time as they are written: the
    // whole tree of a large plan would take many times the archive's size.
    try {
        KeyedArchiver::StreamedLists streamed;
        const KeyedValue root = project.encodeWithCoder(&streamed);
        return KeyedArchiver::archivedData(root, streamed, error);
    } catch (const std::bad_alloc&) {
        return KeyedArchiver::notEnoughMemory(error);
    }
}

QByteArray DocumentArchive::archivedData(const ProjectSettingsSerializingFactory& settings, QString* error)
{
    return KeyedArchiver::archivedData(settings.encodeWithCoder(), error);
}

ArchiveRead<ProjectSerializingFactory> DocumentArchive::unarchivedProject(const QByteArray& data,
                                                                          const KeyedArchiveLimits& limits)
{
    return unarchived<ProjectSerializingFactory>(data, limits, ArchiveClass::Project);
}

ArchiveRead<ProjectSettingsSerializingFactory> DocumentArchive::unarchivedSettings(const QByteArray& data,
                                                                                   const KeyedArchiveLimits& limits)
{
    return unarchived<ProjectSettingsSerializingFactory>(data, limits, ArchiveClass::Settings);
}
