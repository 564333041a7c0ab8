// Writes the built-in templates, small real plans, as zipped project
// archives with our own writer: make_builtin_templates <output folder>.
// The archives are shipped in resources/templates.

#include "CVDocument.h"
#include "DateHelper.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "Task.h"
#include "ZipArchive.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cstdio>

namespace {

// Durations count working time and not elapsed time: a task of 3 days gets 3 * 28800 = 86400
// seconds, which means three days of eight hours and not one day round the clock.
constexpr double Day = 8 * 3600.0;

// One phase turns into a group holding its tasks and a closing milestone. The order of the tasks
// matters, as each is linked from the item before it. The first phase needs at least one task,
// because its milestone has no earlier item to be linked from.
struct Phase {
    QString title;
    std::vector<std::pair<QString, double>> tasks; // title, working days
    QString milestone;
};

class PlanWriter {
public:
    explicit PlanWriter(CVDocument& document)
        : m_document(document)
        , m_project(*document.project())
    {
    }

    // Builds the plan as one chain: each task and milestone after the first is linked from the
    // item placed just before it, also across phases. The staff list must not end up empty, since
    // tasks are shared out by a remainder over its size.
    void write(const std::vector<Phase>& phases, const QStringList& people)
    {
        // The new document's first task and person become the plan's first.
        TaskProtocolMTG* seed = m_project.items().empty() ? nullptr : m_project.items().front();
        std::vector<Staff*> staff;
        for (ResourcesProtocolGSME* resource : resources())
            if (auto* person = ResourcesProtocolGSME::asStaff(resource))
                staff.push_back(person);
        // People the document already has are renamed before new ones are made. With one person
        // there and three names given, the first name goes to that person and two people are
        // added.
        for (qsizetype i = 0; i < people.size(); ++i) {
            if (static_cast<std::size_t>(i) < staff.size()) {
                staff[static_cast<std::size_t>(i)]->setTitle(people[i]);
                continue;
            }
            const qint64 id = m_project.resourceCurID();
            m_project.setResourceCurID(id + 1);
            auto person = std::make_unique<Staff>(&m_document, id, people[i]);
            Staff* stored = person.get();
            m_project.addResourcesObject(std::move(person));
            // initWithResource() reads the person's title and writes the new calendar's ID into
            // the person, so it needs the stored object with its name already set. The calendar
            // gets no week of its own and works by the project calendar.
            m_project.calendarStore().addCalendar(CVCalendar::initWithResource(*stored, &m_document));
            staff.push_back(stored);
        }
        TaskProtocolMTG* previous = nullptr;
        int made = 0;
        for (const Phase& phase : phases) {
            auto* group = static_cast<Group*>(
                m_project.addTasksObject(Group::initWithDefaultsAndTitle(phase.title, -1, -1, &m_document)));
            for (const auto& [title, days] : phase.tasks) {
                Task* task = nullptr;
                // The seed serves for the first task only and is then cleared. The cast needs the
                // document's first item to be a Task.
                if (seed) {
                    task = static_cast<Task*>(seed);
                    task->setTitle(title);
                    task->father(group->uniqueID());
                    seed = nullptr;
                } else {
                    task = static_cast<Task*>(
                        m_project.addTasksObject(Task::initWithDefaultsAndTitle(title, -1, group->uniqueID(), &m_document)));
                    task->father(group->uniqueID());
                }
                task->duration(days * Day);
                // The count runs on across phases, so the work goes round evenly: with three
                // people, tasks 0, 1, 2 and 3 go to people 0, 1, 2 and 0 again.
                task->addResourceWithID(staff[static_cast<std::size_t>(made) % staff.size()]->uniqueID());
                if (previous)
                    link(previous, task);
                previous = task;
                ++made;
            }
            auto* milestone = static_cast<MileStone*>(m_project.addTasksObject(
                MileStone::initWithDefaultsAndTitle(phase.milestone, -1, group->uniqueID(), &m_document)));
            milestone->father(group->uniqueID());
            link(previous, milestone);
            // The next phase's first task is linked from this milestone, which is what puts the
            // phases one after another.
            previous = milestone;
        }
        m_project.formWBSStrings();
    }

private:
    std::vector<ResourcesProtocolGSME*> resources()
    {
        return m_project.projectResources();
    }

    // Adds a relation and enters its ID in both items, so that it can be found from either end.
    // The dates are checked last, when the relation and both entries are in place.
    void link(TaskProtocolMTG* from, TaskProtocolMTG* to)
    {
        const qint64 id = m_project.relationCurID();
        m_project.setRelationCurID(id + 1);
        Relation* relation = m_project.addRelation(
            std::make_unique<Relation>(&m_document, id, from->uniqueID(), to->uniqueID(), Relation::FS, 0.0));
        from->relations().insert(id);
        to->relations().insert(id);
        Project::ChangeScope scope(&m_project);
        relation->checkDates();
    }

    CVDocument& m_document;
    Project& m_project;
};

bool writeTemplate(const QString& name, const std::vector<Phase>& phases, const QStringList& people,
                   const QString& folder)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument(name);
    PlanWriter(*document).write(phases, people);
    // Moved once the plan is written, so that every item, the new
    // document's first one too, starts from the plan's start and not from
    // the day the templates were made.
    document->project()->startDate(DateHelper::dateFrom(2025, 1, 6, 8));
    QString error;
    // Without members no archive is attempted, as the test stops at the first failure. Both calls
    // get the same error string, which is printed below.
    const std::optional<PackageMembers> members = document->fileWrapper(&error);
    if (!members
        || !ZipArchive::write(folder + QLatin1Char('/') + name + QStringLiteral(".cvpz"), *members, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_builtin_templates <output folder>\n");
        return 2;
    }
    // Items are stored as moments in time while the working hours are
    // hours of the day where the plan is opened. Laid out in UTC, the items
    // sat an hour off the working day in Central Europe, where the plan is
    // used and tested: its ends fell after the close of the day and the
    // first edit near them moved them to the next morning.
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedStates), 2);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The tasks add up to 6 + 7 + 7 + 10 + 3 = 33 working days. As they form one chain, that is
    // also the working time from start to end.
    const std::vector<Phase> sixSigma = {
        {QStringLiteral("Define"),
         {{QStringLiteral("Project charter"), 2}, {QStringLiteral("Voice of the customer"), 3},
          {QStringLiteral("SIPOC map"), 1}},
         QStringLiteral("Define gate")},
        {QStringLiteral("Measure"),
         {{QStringLiteral("Data collection plan"), 2}, {QStringLiteral("Measurement system analysis"), 3},
          {QStringLiteral("Baseline process capability"), 2}},
         QStringLiteral("Measure gate")},
        {QStringLiteral("Analyze"),
         {{QStringLiteral("Root cause analysis"), 4}, {QStringLiteral("Hypothesis tests"), 3}},
         QStringLiteral("Analyze gate")},
        {QStringLiteral("Improve"),
         {{QStringLiteral("Generate solutions"), 3}, {QStringLiteral("Pilot"), 5},
          {QStringLiteral("Implementation plan"), 2}},
         QStringLiteral("Improve gate")},
        {QStringLiteral("Control"),
         {{QStringLiteral("Control plan"), 2}, {QStringLiteral("Hand over to process owner"), 1}},
         QStringLiteral("Project closed")},
    };
    // Here the chain comes to 7 + 9 + 27 + 15 + 2 = 60 working days.
    const std::vector<Phase> software = {
        {QStringLiteral("Requirements"),
         {{QStringLiteral("Stakeholder interviews"), 3}, {QStringLiteral("Requirements document"), 4}},
         QStringLiteral("Requirements approved")},
        {QStringLiteral("Design"),
         {{QStringLiteral("Architecture"), 4}, {QStringLiteral("User interface design"), 5}},
         QStringLiteral("Design reviewed")},
        {QStringLiteral("Implementation"),
         {{QStringLiteral("Core features"), 15}, {QStringLiteral("Integrations"), 8},
          {QStringLiteral("Documentation"), 4}},
         QStringLiteral("Feature complete")},
        {QStringLiteral("Testing"),
         {{QStringLiteral("System tests"), 6}, {QStringLiteral("User acceptance tests"), 4},
          {QStringLiteral("Bug fixing"), 5}},
         QStringLiteral("Release candidate")},
        {QStringLiteral("Release"),
         {{QStringLiteral("Deployment"), 1}, {QStringLiteral("Release notes"), 1}},
         QStringLiteral("Released")},
    };
    // The second template is written only if the first one was, and either failure makes the exit
    // code 1. Code 2 is kept for a wrong call.
    const bool ok =
        writeTemplate(QStringLiteral("Cycle Six Sigma"), sixSigma,
                      {QStringLiteral("Black Belt"), QStringLiteral("Process Owner"), QStringLiteral("Analyst")},
                      folder) &&
        writeTemplate(QStringLiteral("Software Development"), software,
                      {QStringLiteral("Developer"), QStringLiteral("Designer"), QStringLiteral("Tester")}, folder);
    return ok ? 0 : 1;
}
