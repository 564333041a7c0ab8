/*
 * Moves baselines between the live plan and the document's stored files. Storing turns the plan
 * into an archive and saves its bytes under a unique name; showing one runs the other way, from
 * stored bytes to a second Project that the plan holds as its base. No state is kept here: the
 * plan's base says what is shown, and its title is the key to the stored file. Changes are
 * announced as PBaselineChange once they have succeeded.
 */
#include "BaselineCommands.h"

#include "CVDocument.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSerializingFactory.h"
#include "ViewsReload.h"
#include "WorkWithFileSystem.h"

#include <QDateTime>

QString BaselineCommands::defaultBaselineName(const CVDocument& document, QDate day)
{
    // The current moment is moved into DateHelper's time zone before its date is taken, so near
    // midnight the day can differ from the system's own.
    if (!day.isValid())
        day = QDateTime::currentDateTime().toTimeZone(DateHelper::timeZone()).date();
    QString date = DateHelper::locale().toString(day, QLocale::ShortFormat);
    // A short date of 3/14/25 gives "Baseline 3.14.25"; dates without slashes pass unchanged.
    date.replace(QLatin1Char('/'), QLatin1Char('.'));
    return WorkWithFileSystem::nameForBaseline(QStringLiteral("Baseline") + QLatin1Char(' ') + date, document);
}

QString BaselineCommands::nameForNewBaseline(const QString& text, const CVDocument& document, QDate day)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return defaultBaselineName(document, day);
    return WorkWithFileSystem::nameForBaseline(name, document);
}

QString BaselineCommands::newBaselineNameProblem(const QString& text, const CVDocument& document)
{
    // The raw text is measured, surrounding blanks included: 249 characters pass and 250 are
    // refused, hence the MaxNameLength - 1 in the message.
    if (text.size() >= MaxNameLength)
        return QStringLiteral("The name is too long (%1 characters at most).").arg(MaxNameLength - 1);
    // A blank text takes the default name, which is always a sound one.
    if (text.trimmed().isEmpty())
        return {};
    // The check is made on the final unique name together with the file extension, not on the text
    // as typed.
    return WorkWithFileSystem::fileNameProblem(nameForNewBaseline(text, document),
                                               WorkWithFileSystem::BaselineExtension);
}

std::optional<QString> BaselineCommands::projectSetBaseline(CVDocument& document, const QString& text, QString* error)
{
    // Fills `error` only when the caller passed one, and returns the empty result so that each
    // refusal is a single return.
    const auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    Project* plan = document.project();
    if (!plan)
        return fail(QStringLiteral("The document has no plan."));
    if (const QString problem = newBaselineNameProblem(text, document); !problem.isEmpty())
        return fail(problem);
    const QString name = nameForNewBaseline(text, document);
    QString why;
    const QByteArray data =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*plan, &document), &why);
    // An empty archive is the sign of failure; nothing has been stored by then.
    if (data.isEmpty())
        return fail(QStringLiteral("The baseline “%1” could not be written: %2").arg(name, why));
    std::optional<QString> stored = WorkWithFileSystem::saveBaseline(name, document, data);
    if (!stored)
        return fail(QStringLiteral("The baseline “%1” could not be stored.").arg(name));
    // Posts the name that saveBaseline returned, which is also what the caller gets.
    NotificationCenter::defaultCenter().post(Notifications::PBaselineChange, *stored, &document);
    return stored;
}

QStringList BaselineCommands::baselines(const CVDocument& document)
{
    return WorkWithFileSystem::baselinesWithDocument(document);
}

QString BaselineCommands::shownBaseline(const CVDocument& document)
{
    const Project* plan = document.project();
    // No plan and no base both end as an empty string, the same value chooseBaseline takes for
    // "show none".
    const Project* base = plan ? plan->base() : nullptr;
    return base ? base->title() : QString();
}

bool BaselineCommands::chooseBaseline(CVDocument& document, const QString& name, QString* error)
{
    Project* plan = document.project();
    if (!plan)
        return false;
    if (name.isEmpty()) {
        // Returns false with `error` untouched, as for a missing plan, so a caller can tell
        // "nothing to do" from a failed read.
        if (!plan->base())
            return false;
        plan->setBase(nullptr);
    } else {
        const auto fail = [error](const QString& why) {
            if (error)
                *error = why;
            return false;
        };
        // Reading, unarchiving and rebuilding all come before setBase, so a failure at any of them
        // leaves the current base in place.
        const std::optional<QByteArray> data = WorkWithFileSystem::openBaseline(name, document);
        if (!data)
            return fail(QStringLiteral("The document holds no baseline “%1”.").arg(name));
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(*data);
        if (!read.ok())
            return fail(QStringLiteral("The baseline “%1” could not be read: %2").arg(name, read.error));
        std::unique_ptr<Project> base = Project::initCopyWithFactoryObject(read.archive->readBack(), &document);
        if (!base)
            return fail(QStringLiteral("The baseline “%1” could not be read.").arg(name));
        // The title names the stored baseline: deleting the shown one finds it by it.
        base->setTitle(name);
        // The plan takes ownership here and the local pointer is empty afterwards, so the title
        // has to be set first.
        plan->setBase(std::move(base));
    }
    ViewsReload(&document).announce(Notifications::PBaselineChange).post();
    return true;
}

bool BaselineCommands::projectDeleteActualBaseline(CVDocument& document, QString* error)
{
    Project* plan = document.project();
    const Project* base = plan ? plan->base() : nullptr;
    if (!base)
        return false;
    // The stored file goes first: if that fails, the plan still has its base. `base` is a plain
    // pointer to the object the plan holds, so its title is read before setBase(nullptr) and not
    // after.
    if (!WorkWithFileSystem::deleteBases({base->title()}, document)) {
        if (error)
            *error = QStringLiteral("The baseline “%1” could not be deleted: the document holds no such baseline.")
                         .arg(base->title());
        return false;
    }
    plan->setBase(nullptr);
    ViewsReload(&document).announce(Notifications::PBaselineChange).post();
    return true;
}
