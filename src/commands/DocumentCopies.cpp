/*
 * Copies a document by passing its settings and its project through their serializing factories
 * into a new document, and can then replace or blank texts in such a copy. reportsDocument()
 * finishes the copy first, so each replacement is made on the copied project. It works through
 * items, then resources, then calendars, because calendars are matched against the resource names
 * gathered on the way; project notes and conflict texts come last.
 */
#include "DocumentCopies.h"

#include "CVCalendar.h"
#include "CVDocument.h"
#include "ConflictProtocol.h"
#include "Project.h"
#include "ProjectSerializingFactory.h"
#include "ProjectSettingsSerializingFactory.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>
#include <QSet>

std::unique_ptr<CVDocument> DocumentCopies::copyDocument(const CVDocument& source)
{
    std::unique_ptr<CVDocument> copy = CVDocument::newDocument(source.displayName());
    // A source without settings, or an archive that yields none, leaves the copy with whatever
    // newDocument() gave it.
    if (ProjectSettings* settings = source.projectSettings()) {
        ProjectSettingsSerializingFactory archive =
            ProjectSettingsSerializingFactory::initWithSettings(*settings, copy.get());
        archive.setDocument(copy.get());
        if (std::unique_ptr<ProjectSettings> copied = archive.deserializedSettings())
            copy->setProjectSettings(std::move(copied));
    }
    if (Project* plan = source.project()) {
        ProjectSerializingFactory archive = ProjectSerializingFactory::initWithProject(*plan, copy.get());
        archive.setDocument(copy.get());
        if (Project* copied = archive.deserializedProject(true)) {
            copied->setDocument(copy.get());
            copied->setTitle(plan->title());
        }
    }
    return copy;
}

QString DocumentCopies::crossedOut(const QString& text)
{
    QString crossed = text;
    // Digits, punctuation and line breaks are crossed out as well as letters: "Pay 20 now" becomes
    // "xxx xx xxx".
    for (QChar& character : crossed)
        if (character != QLatin1Char(' '))
            character = QLatin1Char('x');
    return crossed;
}

std::unique_ptr<CVDocument> DocumentCopies::reportsDocument(const CVDocument& source)
{
    std::unique_ptr<CVDocument> copy = copyDocument(source);
    Project* plan = copy->project();
    // Without a project in the copy the loops below have nothing to visit, so it is handed back as
    // it is.
    if (!plan)
        return copy;
    const QString taskWord = QCoreApplication::translate("DocumentCopies", "Task");
    const QString resourceWord = QCoreApplication::translate("DocumentCopies", "Resource");
    const QString calendarWord = QCoreApplication::translate("DocumentCopies", "Calendar");

    for (TaskProtocolMTG* item : plan->items()) {
        // Groups and milestones get the word for a task too; the id is what tells the titles
        // apart.
        item->setTitle(QStringLiteral("%1 %2").arg(taskWord).arg(item->uniqueID()));
        if (!item->notes().isEmpty())
            item->setNotes(crossedOut(item->notes()));
    }

    // People's names, before they are replaced: a calendar carrying one is
    // named after that person even when it is not the person's own.
    QSet<QString> names;
    for (ResourcesProtocolGSME* resource : plan->projectResources()) {
        // Trimmed and case-folded exactly as in the calendar test below, so " Painter" and
        // "PAINTER" match. It has to be read before setTitle() overwrites it.
        names.insert(resource->resourceTitle().trimmed().toCaseFolded());
        // A person's own calendar takes the new title along.
        resource->setTitle(QStringLiteral("%1 %2").arg(resourceWord).arg(resource->resourceID()));
        resource->setNotes(QString());
        resource->setAttachments({});
        if (Staff* person = resource->asStaff()) {
            person->setEmails({});
            person->setAddresses({});
            person->setPhoneNumbers({});
        }
    }
    // A resource with a blank title leaves an empty entry, which would match every calendar whose
    // title is blank.
    names.remove(QString());

    for (CVCalendar* calendar : plan->calendars()) {
        if (calendar->title() && names.contains(calendar->title()->trimmed().toCaseFolded()))
            calendar->setTitle(QStringLiteral("%1 %2").arg(calendarWord).arg(calendar->uniqueID()));
        bool titled = false;
        // Looks through the read-only list first, so exceptionsForEditing() is called only for a
        // calendar with a title to clear.
        for (const CVException& exception : calendar->exceptions())
            titled = titled || (exception.title() && !exception.title()->isEmpty());
        if (!titled)
            continue;
        for (CVException& exception : calendar->exceptionsForEditing())
            exception.setTitle(std::nullopt);
        calendar->sortExceptions();
    }

    plan->setNotes(QString());
    for (const auto& [id, conflict] : plan->conflictes()) {
        conflict->setConflictDescriptionForGuilty(QString());
        conflict->setConflictDescriptionForVictom(QString());
    }
    return copy;
}
