/*
 * Edits a project's calendars on working copies held by the project's calendar store and merges
 * them back by comparing ids at the end. Rows, pop-up entries and the selection hold ids, and
 * calendar() turns an id into the current copy each time it is needed. Commands that add or remove
 * a copy rebuild the rows before they select, since the fallback selection walks the rows. The
 * chosen default calendar and newly added people stay in members until applyCalendarChanges hands
 * them over. Both endings and the destructor go through finish, which takes effect once; add,
 * delete, rename and set-default refuse to work after it.
 */
#include "RVProjectCalendars.h"

#include "CVCalendar.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_set>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("RVProjectCalendars", text);
}

RVCalendarDictionaryItem header(const char* text)
{
    return {RVCalendarDictionaryItem::Kind::Header, tr(text), 0};
}

// The row carries no title: rowTitle reads it from the copy, so a rename shows without rebuilding
// the rows.
RVCalendarDictionaryItem calendarRow(const CVCalendar* calendar)
{
    return {RVCalendarDictionaryItem::Kind::Calendar, std::nullopt, calendar->uniqueID()};
}

// The copies of base calendars in ascending order of id (stable).
std::vector<CVCalendar*> baseCopiesByID(const std::vector<CVCalendar*>& copies)
{
    std::vector<CVCalendar*> base;
    std::copy_if(copies.begin(), copies.end(), std::back_inserter(base),
                 [](const CVCalendar* c) { return c->isBaseCalendar(); });
    std::stable_sort(base.begin(), base.end(),
                     [](const CVCalendar* a, const CVCalendar* b) { return a->uniqueID() < b->uniqueID(); });
    return base;
}

} // namespace

// The default calendar and both id counters are read before any copy or person is made, because
// finish(true) writes those counters back. Row 0 is a header and fails selectRow, so row 1 is
// normally selected; without base calendars the rows are header, separator, header, and the loop
// reaches the first person at row 3.
RVProjectCalendars::RVProjectCalendars(Project& project)
    : m_project(project)
    , m_startDefaultCalendar(project.calendarUID())
    , m_startResoursceId(project.resourceCurID())
    , m_startCalendarCurID(project.calendarCurID())
{
    m_project.calendarStore().makeWorkingCopies();
    rebuildCalendarRows();
    for (int row = 0; row < static_cast<int>(m_calendarsArray.size()); ++row) {
        if (selectRow(row))
            break;
    }
}

// After OK or Cancel this does nothing, because finish returns at once when m_finished is set.
RVProjectCalendars::~RVProjectCalendars()
{
    cancelCalendarChanges();
}

std::vector<CVCalendar*> RVProjectCalendars::copies() const
{
    return m_project.calendarStore().workingCopies();
}

// The true argument asks for the working copy instead of the live calendar. The pointer should not
// be kept across commands, since deleting or applying takes copies out of the store.
CVCalendar* RVProjectCalendars::calendar(qint64 id) const
{
    return m_project.calendarStore().calendaFromID(id, true);
}

void RVProjectCalendars::rebuildCalendarRows()
{
    const std::vector<CVCalendar*> all = copies();
    std::vector<CVCalendar*> people;
    std::copy_if(all.begin(), all.end(), std::back_inserter(people),
                 [](const CVCalendar* c) { return !c->isBaseCalendar(); });
    // A missing title sorts like an empty one, ahead of titled calendars. The sort is stable, so
    // people whose titles compare as equal keep the order of the copies.
    std::stable_sort(people.begin(), people.end(), [](const CVCalendar* a, const CVCalendar* b) {
        return titleLess(a->title().value_or(QString()), b->title().value_or(QString()));
    });
    m_calendarsArray.clear();
    // The three extra places are for the two headers and the separator.
    m_calendarsArray.reserve(all.size() + 3);
    m_calendarsArray.push_back(header("Base calendars"));
    for (const CVCalendar* base : baseCopiesByID(all))
        m_calendarsArray.push_back(calendarRow(base));
    m_calendarsArray.push_back({RVCalendarDictionaryItem::Kind::Separator, QStringLiteral("Seperator"), 0});
    m_calendarsArray.push_back(header("Resources calendars"));
    for (const CVCalendar* person : people)
        m_calendarsArray.push_back(calendarRow(person));
}

int RVProjectCalendars::rowOfCalendar(qint64 id) const
{
    // The kind is tested as well as the id, because headers and the separator carry id 0 and would
    // otherwise match a search for 0.
    const auto found = std::find_if(m_calendarsArray.begin(), m_calendarsArray.end(),
                                    [id](const RVCalendarDictionaryItem& row) { return row.isCalendar() && row.calendarID == id; });
    return found == m_calendarsArray.end() ? -1 : static_cast<int>(found - m_calendarsArray.begin());
}

bool RVProjectCalendars::isSelectableRow(int row) const
{
    return calendarAtRow(row) != nullptr;
}

// A row outside the list gets the height of a calendar row, so the caller needs no range check.
int RVProjectCalendars::heightOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_calendarsArray.size()))
        return CalendarRowHeight;
    switch (m_calendarsArray[static_cast<std::size_t>(row)].kind) {
    case RVCalendarDictionaryItem::Kind::Header:
        return HeaderRowHeight;
    case RVCalendarDictionaryItem::Kind::Separator:
        return SeparatorRowHeight;
    case RVCalendarDictionaryItem::Kind::Calendar:
        break;
    }
    return CalendarRowHeight;
}

// Also null when the row's id no longer has a working copy, so a row that has outlived its
// calendar cannot be selected.
CVCalendar* RVProjectCalendars::calendarAtRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_calendarsArray.size()))
        return nullptr;
    const RVCalendarDictionaryItem& item = m_calendarsArray[static_cast<std::size_t>(row)];
    return item.isCalendar() ? calendar(item.calendarID) : nullptr;
}

QString RVProjectCalendars::displayTitle(const CVCalendar& calendar)
{
    const std::optional<QString>& title = calendar.title();
    return title && !title->isEmpty() ? *title : tr("Calendar");
}

QString RVProjectCalendars::rowTitle(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_calendarsArray.size()))
        return QString();
    const RVCalendarDictionaryItem& item = m_calendarsArray[static_cast<std::size_t>(row)];
    // The separator does have a text in its item, but it is answered as empty here so that it is
    // never shown.
    if (!item.isCalendar())
        return item.kind == RVCalendarDictionaryItem::Kind::Header ? item.title.value_or(QString()) : QString();
    const CVCalendar* shown = calendar(item.calendarID);
    return shown ? displayTitle(*shown) : QString();
}

bool RVProjectCalendars::isDefaultCalendar(qint64 id) const
{
    return m_startDefaultCalendar == id;
}

CVCalendar* RVProjectCalendars::currentCalendar() const
{
    return m_currentCalendarID ? calendar(*m_currentCalendarID) : nullptr;
}

bool RVProjectCalendars::selectRow(int row)
{
    const CVCalendar* shown = calendarAtRow(row);
    return shown && selectCalendar(shown->uniqueID());
}

// An unknown id leaves the former selection in place. The pop-up is refilled only when a person's
// calendar is selected; choosing a base calendar keeps the earlier entries.
bool RVProjectCalendars::selectCalendar(qint64 id)
{
    if (!calendar(id))
        return false;
    m_currentCalendarID = id;
    if (isResourceCalendar(id))
        fillBaseCalendarPopup();
    return true;
}

bool RVProjectCalendars::isResourceCalendar(qint64 id) const
{
    const CVCalendar* found = calendar(id);
    return found && !found->isBaseCalendar();
}

void RVProjectCalendars::fillBaseCalendarPopup()
{
    m_popUpItems.clear();
    for (const CVCalendar* base : baseCopiesByID(copies())) {
        const std::optional<QString>& title = base->title();
        // An empty title is stored as none, so a reader of the entries has one case to handle
        // instead of two.
        m_popUpItems.push_back({RVCalendarDictionaryItem::Kind::Calendar,
                                title && !title->isEmpty() ? title : std::nullopt, base->uniqueID()});
    }
}

// The answer is -1 without a selection, without a base calendar, or when the base is not among the
// entries filled last.
int RVProjectCalendars::selectBaseLineItem() const
{
    const CVCalendar* shown = currentCalendar();
    if (!shown || !shown->baseCalendarID())
        return -1;
    for (std::size_t i = 0; i < m_popUpItems.size(); ++i) {
        if (m_popUpItems[i].calendarID == *shown->baseCalendarID())
            return static_cast<int>(i);
    }
    return -1;
}

bool RVProjectCalendars::changeBaseCalendar(int index)
{
    CVCalendar* shown = currentCalendar();
    if (!shown || index < 0 || index >= static_cast<int>(m_popUpItems.size()))
        return false;
    const qint64 baseID = m_popUpItems[static_cast<std::size_t>(index)].calendarID;
    // Leaving early for the same base matters, because the lines below erase the calendar's own
    // week and exceptions. A calendar may not follow itself, and the id is looked up again since
    // an entry can outlast the calendar it names. A calendar without a base equals no id here, so
    // it can take any entry that passes the other tests.
    if (shown->baseCalendarID() == baseID || baseID == shown->uniqueID() || !calendar(baseID))
        return false;
    shown->setBaseCalendarID(baseID);
    shown->setExceptions({});
    shown->setWeekDays({});
    // Runs after the base and the week days are set, so the week is worked out from the new state.
    shown->refreshWeekIntervals();
    return true;
}

bool RVProjectCalendars::resetWeekToBaseCalendar()
{
    CVCalendar* shown = currentCalendar();
    // The base must still resolve to a copy before the own week is cleared; otherwise the calendar
    // would be left with no week to follow.
    if (!shown || !shown->baseCalendarID() || !calendar(*shown->baseCalendarID()))
        return false;
    shown->setWeekDays({});
    shown->refreshWeekIntervals();
    return true;
}

bool RVProjectCalendars::resetExceptionsToBaseCalendar()
{
    CVCalendar* shown = currentCalendar();
    if (!shown || !shown->baseCalendarID() || !calendar(*shown->baseCalendarID()))
        return false;
    // The week days are untouched, so the week intervals are not refreshed here.
    shown->setExceptions({});
    return true;
}

std::vector<qint64> RVProjectCalendars::addMenuBaseCalendars() const
{
    std::vector<qint64> ids;
    for (const CVCalendar* copy : copies()) {
        if (copy->isBaseCalendar())
            ids.push_back(copy->uniqueID());
    }
    return ids;
}

// Proposes the project's next name and steps on only while a person added in this dialog has it.
// With the counter at 4 and "Resource 5" both proposed and taken, the first pass builds "Resource
// 5" again from n = 5, the second builds "Resource 6", and the loop ends.
QString RVProjectCalendars::newPersonName() const
{
    std::unordered_set<QString> taken;
    for (const std::unique_ptr<Staff>& person : m_addedResources)
        taken.insert(person->resourceTitle());
    QString name = m_project.newResourceName();
    // Two people added in one opening must not share a name: the project
    // does not know the first one yet.
    for (qint64 n = m_project.resourceCurID() + 1; taken.count(name); ++n)
        name = QCoreApplication::translate("Project", "Resource") + QLatin1Char(' ') + QString::number(n);
    return name;
}

std::optional<qint64> RVProjectCalendars::addCalendar(RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID)
{
    if (m_finished)
        return std::nullopt;
    ProjectDocument* document = m_project.document();
    std::unique_ptr<CVCalendar> made;
    switch (kind) {
    case RVCalendarsAddMenuComplited::Resource: {
        // The calendar is made from the person before the pointer is moved into m_addedResources;
        // after the move, person is null. The Staff object itself keeps its address.
        std::unique_ptr<Staff> person = Staff::initWithDefaultsAndTitle(newPersonName(), document);
        made = CVCalendar::initWithResource(*person, document);
        // This is the default as chosen in the dialog, which may already differ from the project's
        // own.
        made->setBaseCalendarID(m_startDefaultCalendar);
        m_addedResources.push_back(std::move(person));
        break;
    }
    case RVCalendarsAddMenuComplited::Base:
        if (baseID) {
            made = CVCalendar::initWithDocumentCalID(document, *baseID, true);
        } else {
            made = CVCalendar::initWithDefaultsCalendarID(document, m_startDefaultCalendar.value_or(-1), true);
            if (made)
                made->setTitle(m_project.newCaledarName());
        }
        break;
    }
    if (!made)
        return std::nullopt;
    // The id is read now because made is empty once the store has taken it. The copy must be in
    // the store before the rows are rebuilt and the calendar is selected, as both look it up
    // there.
    const qint64 id = made->uniqueID();
    made->refreshWeekIntervals();
    m_project.calendarStore().addWorkingCopy(std::move(made));
    rebuildCalendarRows();
    selectCalendar(id);
    return id;
}

// The followers are sought among the working copies, so a base calendar chosen in this dialog
// counts at once, and so does one given up. The calendar itself is left out of that search.
bool RVProjectCalendars::canDeleteCalendar(qint64 id) const
{
    const CVCalendar* found = calendar(id);
    if (!found || !found->isBaseCalendar() || isDefaultCalendar(id))
        return false;
    const std::vector<CVCalendar*> all = copies();
    const bool followed = std::any_of(all.begin(), all.end(), [id](const CVCalendar* c) {
        return c->uniqueID() != id && c->baseCalendarID() == id;
    });
    if (followed)
        return false;
    const std::vector<ResourcesProtocolGSME*> resources = m_project.projectResources();
    return std::none_of(resources.begin(), resources.end(),
                        [id](const ResourcesProtocolGSME* r) {
                            const Staff* person = ResourcesProtocolGSME::asStaff(r);
                            return person && person->calendarID() == id;
                        });
}

// Only the working copy goes; the live calendar stays until applyCalendarChanges finds that it has
// no copy. The selection moves to the default even when another calendar was selected.
bool RVProjectCalendars::deleteCalendar(qint64 id)
{
    if (m_finished || !canDeleteCalendar(id))
        return false;
    m_deleted.push_back(m_project.calendarStore().removeWorkingCopy(id));
    rebuildCalendarRows();
    selectDefaultCalendar();
    return true;
}

void RVProjectCalendars::selectDefaultCalendar()
{
    // Cleared first, so that the selection does not go on naming a deleted calendar when no row
    // can be selected.
    m_currentCalendarID.reset();
    if (m_startDefaultCalendar && selectCalendar(*m_startDefaultCalendar))
        return;
    for (int row = 0; row < static_cast<int>(m_calendarsArray.size()); ++row) {
        if (selectRow(row))
            return;
    }
}

// The limit counts the UTF-16 units kept, not those read, so dropped control characters use up
// none of it. With 254 letters followed by an emoji, the emoji's first half becomes unit 255 and
// ends the loop; the check below removes it and leaves 254.
QString RVProjectCalendars::cleanTitle(const QString& text)
{
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), MaxTitleLength));
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            clean.append(c);
        if (clean.size() == MaxTitleLength)
            break;
    }
    // Never keep half of a character outside the basic plane.
    if (!clean.isEmpty() && clean.back().isHighSurrogate())
        clean.chop(1);
    return clean;
}

bool RVProjectCalendars::renameCalendar(qint64 id, const QString& text)
{
    CVCalendar* renamed = calendar(id);
    // Comparing with the displayed title keeps an untitled calendar untitled: it shows "Calendar",
    // and confirming that text unchanged must not store it as a real title.
    if (m_finished || !renamed || !renamed->isBaseCalendar() || text == displayTitle(*renamed))
        return false;
    const QString title = cleanTitle(text);
    // Catches text that differs only by what cleaning removes, such as "Plan" with a tab after it.
    // No rebuild follows a rename, because only base calendars get here and their rows are ordered
    // by id.
    if (renamed->title() == title)
        return false;
    renamed->setTitle(title);
    return true;
}

bool RVProjectCalendars::setDefaultCalendar(qint64 id)
{
    const CVCalendar* chosen = calendar(id);
    if (m_finished || !chosen || !chosen->isBaseCalendar() || isDefaultCalendar(id))
        return false;
    m_startDefaultCalendar = id;
    return true;
}

// Walks both titles together, taking a run of ASCII digits as one number and other characters by
// code unit. "Room 9" comes before "Room 10" since one digit is fewer than two, and "Z" comes
// before "a". "a07" and "a7" are equal in both directions, which leaves their order to the stable
// sort.
bool RVProjectCalendars::titleLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit() && a.at(i).unicode() < 128;
        const bool digitB = b.at(j).isDigit() && b.at(j).unicode() < 128;
        if (digitA && digitB) {
            // Compare the runs as numbers: without leading zeros, the longer
            // run is the larger; equal lengths compare digit by digit.
            qsizetype ia = i;
            qsizetype jb = j;
            while (ia < a.size() && a.at(ia) == QLatin1Char('0'))
                ++ia;
            while (jb < b.size() && b.at(jb) == QLatin1Char('0'))
                ++jb;
            qsizetype ea = ia;
            qsizetype eb = jb;
            while (ea < a.size() && a.at(ea).isDigit() && a.at(ea).unicode() < 128)
                ++ea;
            while (eb < b.size() && b.at(eb).isDigit() && b.at(eb).unicode() < 128)
                ++eb;
            if (ea - ia != eb - jb)
                return ea - ia < eb - jb;
            // The runs have equal length here, so comparing them as text gives the numeric order,
            // and a run of any length cannot overflow an integer.
            const int order = QStringView(a).mid(ia, ea - ia).compare(QStringView(b).mid(jb, eb - jb));
            if (order != 0)
                return order < 0;
            // Both positions jump past their own run, which may differ in length because of
            // leading zeros: for "a07" and "a7" they become 3 and 2.
            i = ea;
            j = eb;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i).unicode() < b.at(j).unicode();
        ++i;
        ++j;
    }
    // At least one title is used up here, so the one with nothing left comes first: "Ann" before
    // "Anna" compares 0 with 1. Two titles that end together are not less.
    return a.size() - i < b.size() - j;
}

// Sorts the differences into removed, changed and new ids first, and touches the project only when
// there are some. Ids are collected instead of pointers because the steps below remove live
// calendars and take copies out of the store.
bool RVProjectCalendars::applyCalendarChanges()
{
    if (m_finished)
        return false;
    CalendarStore& store = m_project.calendarStore();
    const std::vector<CVCalendar*> live = store.calendars();
    // Copies are matched to their live calendar by id.
    std::vector<qint64> changed;
    std::vector<qint64> removed;
    for (const CVCalendar* calendar : live) {
        // A live calendar without a copy was deleted in the dialog; one whose copy differs was
        // edited.
        const CVCalendar* copy = store.calendaFromID(calendar->uniqueID(), true);
        if (!copy)
            removed.push_back(calendar->uniqueID());
        else if (!calendar->isEqualToCalendar(*copy))
            changed.push_back(calendar->uniqueID());
    }
    std::vector<qint64> applied;
    for (const CVCalendar* copy : copies()) {
        // A copy without a live calendar was added in the dialog. New ids come first in applied,
        // the changed ones after them.
        if (!store.calendar(copy->uniqueID()))
            applied.push_back(copy->uniqueID());
    }
    applied.insert(applied.end(), changed.begin(), changed.end());
    const std::optional<qint64> oldDefault = store.calendarUID();
    if (applied.empty() && removed.empty() && oldDefault == m_startDefaultCalendar) {
        // The counters are restored here too: a base calendar added and deleted again leaves no
        // difference, but may have used up an id.
        finish(true);
        return false;
    }

    NotificationCenter& center = NotificationCenter::defaultCenter();
    ProjectDocument* document = m_project.document();
    // The snapshot comes before any change, so undo gives back the plan as
    // it was, project calendar, people and counters included.
    m_project.recordEditUndo(Notifications::UndoManagerAddProjectToBuffer);
    // The default is switched before the removals, because the former default may be among them
    // once another calendar was chosen.
    store.setCalendarUID(m_startDefaultCalendar);
    for (qint64 id : removed)
        m_project.removeCalendar(id, false);
    // A changed calendar takes its live one's place in the stored order.
    for (qint64 id : applied)
        m_project.addCalendar(store.removeWorkingCopy(id), false);
    // Noted before the list is emptied, since the last notification depends on it.
    const bool peopleAdded = !m_addedResources.empty();
    for (std::unique_ptr<Staff>& person : m_addedResources)
        m_project.addResourcesObject(std::move(person));
    m_addedResources.clear();
    // The counters stay as they are, because the ids given out in the dialog now belong to
    // calendars and people in the project.
    finish(false);

    // Looked up again in the store, as the pointers in live were gathered before the calendars
    // were replaced.
    std::vector<const CVCalendar*> now;
    now.reserve(applied.size());
    for (qint64 id : applied) {
        if (const CVCalendar* calendar = store.calendar(id))
            now.push_back(calendar);
    }
    m_project.calendarsWasChanged(now, oldDefault, m_startDefaultCalendar);
    // Posted after calendarsWasChanged, so the undo step begun by recordEditUndo is closed only
    // when the whole edit is in the project.
    center.post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(), document);
    center.post(Notifications::PAssignmentsChange, QVariant(), document);
    if (peopleAdded)
        center.post(Notifications::ChangeResourcesCount, QVariant(), document);
    return true;
}

void RVProjectCalendars::cancelCalendarChanges()
{
    finish(true);
}

// The first call decides: later ones, the destructor's included, return before they can reset
// counters that an applied edit relies on. Restoring also discards the added people; in both cases
// the working copies are dropped last.
void RVProjectCalendars::finish(bool restoreCounters)
{
    if (m_finished)
        return;
    m_finished = true;
    if (restoreCounters) {
        // Ids handed out in the dialog went nowhere: the project keeps its
        // counters as they were.
        m_project.setResourceCurID(m_startResoursceId);
        m_project.setCalendarCurID(m_startCalendarCurID);
        m_addedResources.clear();
    }
    m_project.calendarStore().dropWorkingCopies();
}
