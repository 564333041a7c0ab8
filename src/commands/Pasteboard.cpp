/*
 * Hands plain text to one writer shared by the whole program, and builds the text for copied items
 * by filtering their ids and sorting what is left by position.
 */
#include "Pasteboard.h"

#include "Project.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QStringList>

#include <unordered_set>

namespace {

// The static inside the function is built on first use, so a writer can be installed even during
// static initialisation.
Pasteboard::Writer& installedWriter()
{
    static Pasteboard::Writer writer;
    return writer;
}

} // namespace

void Pasteboard::setWriter(Writer writer)
{
    installedWriter() = std::move(writer);
}

void Pasteboard::writePlainText(const QString& text)
{
    if (installedWriter())
        installedWriter()(text);
}

QString Pasteboard::copiedTitles(const Project& project, const std::vector<qint64>& ids)
{
    std::unordered_set<qint64> seen;
    std::vector<qint64> distinct;
    distinct.reserve(ids.size());
    // Ids 5, 8, 5 leave 5, 8: a repeat fails the insert before the plan is asked.
    for (qint64 id : ids)
        if (seen.insert(id).second && project.taskFromID(id))
            distinct.push_back(id);
    QStringList titles;
    for (TaskProtocolMTG* item : TaskOrderings(project).tasksSortedByPosition(std::move(distinct)))
        titles.append(item->title());
    return titles.join(QLatin1Char('\n'));
}
