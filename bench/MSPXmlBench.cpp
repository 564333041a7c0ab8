// Microsoft Project XML through the element model on a generated file of
// about 15 MB: 10,000 tasks in the fields Project writes, 10,000 links,
// 1,000 assignments, 20 calendars; imported into a plan and exported again,
// also as the application opens and exports files.

#include "DateHelper.h"
#include "InMemoryDocument.h"
#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPExport.h"
#include "MSPImport.h"
#include "MSPXml.h"
#include "Project.h"
#include "XMLProjectDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every value follows from the loop counters and one fixed start, so each call builds the same
// plan and timings stay comparable between runs. The lists refer to each other by UID, which means
// a changed count or numbering must be carried through links, resources and assignments.
MSPProject generatedProject()
{
    // Must run before the first dateFrom() below, which builds on this time zone. All benchmarks
    // reach this call through generatedText(), so none of them configures DateHelper itself.
    DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
    const double start = DateHelper::dateFrom(2024, 3, 4, 8);
    MSPProject project;
    project.pSaveVersion = 14;
    project.pTitle = QStringLiteral("Generated");
    project.pStartDate = MSPDateTime::stringFromDateTime(start);
    // The latest task starts 199 days after the project's start, so a finish 290 days on lies
    // beyond all of them.
    project.pFinishDate = MSPDateTime::stringFromDateTime(DateHelper::addDays(start, 290));
    project.pCalendarUID = 1;

    MSPCalendars& calendars = project.pCalendars.emplace();
    for (qint64 uid = 1; uid <= 20; ++uid) {
        MSPCalendar& calendar = calendars.pCalendar.emplace_back();
        calendar.pUID = uid;
        calendar.pName = QStringLiteral("Calendar %1").arg(uid);
        calendar.pIsBaseCalendar = uid == 1 ? 1 : 0;
        // Calendar 1 alone is flagged as base and gets -1 here; calendars 2 to 20 all name
        // calendar 1, so a reader has 19 derived calendars to resolve.
        calendar.pBaseCalendarUID = uid == 1 ? -1 : 1;
        MSPWeekDays& week = calendar.pWeekDays.emplace();
        for (qint64 day = 1; day <= 7; ++day) {
            MSPWeekDay& weekDay = week.pWeekDay.emplace_back();
            // Project's XML counts the days from Sunday as 1, so 1 and 7 are the weekend; those
            // two days get no working times.
            weekDay.pDayType = day;
            weekDay.pDayWorking = day == 1 || day == 7 ? 0 : 1;
            // Seconds from midnight: 08:00 to 12:00 and 13:00 to 17:00, eight working hours with
            // an hour's break.
            if (day != 1 && day != 7)
                weekDay.pWorkingTimes = MSPCalendarRules::workingTimes({{8 * 3600, 12 * 3600}, {13 * 3600, 17 * 3600}});
        }
        MSPExceptions& exceptions = calendar.pExceptions.emplace();
        for (int i = 0; i < 10; ++i) {
            MSPException& exception = exceptions.pException.emplace_back();
            exception.pTimePeriod.emplace();
            // With 1 + i as the month, the ten exceptions fall on the 3rd and 4th of January to
            // October. The end is given as 23:59:59, so the 4th is covered to its last second.
            // Twenty calendars make 200 exceptions.
            exception.pTimePeriod->pFromDate = MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 1 + i, 3));
            exception.pTimePeriod->pToDate =
                MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 1 + i, 4, 23, 59, 59));
            exception.pName = QStringLiteral("Off %1").arg(i);
            exception.pType = 1;
            exception.pDayWorking = 0;
        }
    }

    MSPTasks& tasks = project.pTasks.emplace();
    // UIDs run from 0 to 10000 inclusive, hence one more than 10,000; reserving keeps the vector
    // from moving these large elements as it grows.
    tasks.pTask.reserve(10001);
    for (qint64 uid = 0; uid <= 10000; ++uid) {
        MSPTask& task = tasks.pTask.emplace_back();
        // The remainder spreads the tasks over 200 start days: task 4321 starts 121 days after the
        // project. The links further down play no part in these dates, so they need not agree with
        // them.
        const double taskStart = DateHelper::addDays(start, int(uid % 200));
        task.pUID = uid;
        task.pID = uid;
        task.pName = QStringLiteral("Task number %1 of the generated plan").arg(uid);
        task.pType = 0;
        task.pIsNull = 0;
        task.pCreateDate = MSPDateTime::stringFromDateTime(start);
        task.pWBS = QStringLiteral("1.%1").arg(uid);
        task.pOutlineNumber = task.pWBS;
        // Task 0 is the summary at level 0. All others sit at level 2, in step with their two-part
        // numbers such as "1.37".
        task.pOutlineLevel = uid == 0 ? 0 : 2;
        task.pPriority = 500;
        task.pStart = MSPDateTime::stringFromDateTime(taskStart);
        // Nine hours on the clock for eight hours of work: 08:00 to 17:00 spans the calendars'
        // break from 12:00 to 13:00.
        task.pFinish = MSPDateTime::stringFromDateTime(taskStart + 9 * 3600);
        task.pDuration = MSPDuration::durationText(8 * 3600);
        task.pDurationFormat = 7;
        task.pWork = MSPDuration::durationText(8 * 3600);
        task.pEffortDriven = 0;
        task.pMilestone = 0;
        task.pSummary = uid == 0 ? 1 : 0;
        task.pCritical = uid % 2;
        task.pEarlyStart = task.pStart;
        task.pEarlyFinish = task.pFinish;
        task.pLateStart = task.pStart;
        task.pLateFinish = task.pFinish;
        task.pFreeSlack = 0;
        task.pTotalSlack = 0;
        task.pFixedCost = 1250.5;
        task.pPercentComplete = uid % 100;
        task.pRemainingDuration = task.pDuration;
        task.pConstraintType = 0;
        task.pCalendarUID = -1;
        // The ampersand and angle brackets cannot stand as they are in XML text, so every task
        // makes the writer escape and the reader unescape.
        task.pNotes = QStringLiteral("Notes & <remarks> for task %1").arg(uid);
        // Task 0 is the summary and task 1 the head of the chain, so neither has a predecessor;
        // tasks 2 to 10000 give 9,999 links.
        if (uid > 1) {
            MSPPredecessorLink& link = task.pPredecessorLink.emplace_back();
            link.pPredecessorUID = uid - 1;
            link.pType = 1;
            link.pCrossProject = 0;
            // The remainder is zero, and the lag therefore set, just for multiples of 7: tasks 7,
            // 14 and so on to 9996, which makes 1,428 links with a lag.
            link.pLinkLag = uid % 7 ? 0 : 4800;
            link.pLagFormat = 7;
        }
    }
    // With the chain above: 10,000 links.
    MSPPredecessorLink& extra = tasks.pTask.back().pPredecessorLink.emplace_back();
    // The last task already follows 9999 through the chain, so it ends up with two predecessors,
    // the second of another type and with its lag fields left unset.
    extra.pPredecessorUID = 1;
    extra.pType = 3;

    MSPResources& resources = project.pResources.emplace();
    for (qint64 uid = 1; uid <= 50; ++uid) {
        MSPResource& resource = resources.pResource.emplace_back();
        resource.pUID = uid;
        resource.pName = QStringLiteral("Resource %1").arg(uid);
        resource.pType = 1;
        resource.pMaxUnits = 1;
        resource.pStandardRate = 20;
        // Stays within the calendar UIDs 1 to 20: resource 19 gets calendar 20, resource 20 wraps
        // round to calendar 1.
        resource.pCalendarUID = 1 + uid % 20;
    }
    MSPAssignments& assignments = project.pAssignments.emplace();
    for (qint64 uid = 1; uid <= 1000; ++uid) {
        MSPAssignment& assignment = assignments.pAssignment.emplace_back();
        assignment.pUID = uid;
        // Assignments go to tasks 10, 20 and so on to 10000, and the 50 resources get 20 each.
        assignment.pTaskUID = uid * 10;
        assignment.pResourceUID = 1 + uid % 50;
        assignment.pUnits = 1;
        assignment.pWork = MSPDuration::durationText(8 * 3600);
        // Indexing by UID works because the tasks were appended in UID order from 0. Without task
        // 0 each lookup would hit the following task, and the last one, 10000, would run past the
        // end.
        assignment.pStart = tasks.pTask[std::size_t(uid * 10)].pStart;
        assignment.pFinish = tasks.pTask[std::size_t(uid * 10)].pFinish;
    }
    return project;
}

const QByteArray& generatedText()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Each benchmark calls this before its timed loop, which keeps the generation out of the
    // measured time.
    static const QByteArray text = MSPXml::write(generatedProject());
    return text;
}

void BM_MSPXmlRead(benchmark::State& state)
{
    const QByteArray& text = generatedText();
    for (auto _ : state) {
        // The result dies at the end of each pass, so the time covers freeing the elements as well
        // as reading them.
        MSPXmlReadResult result = MSPXml::read(text);
        benchmark::DoNotOptimize(result.project.get());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_MSPXmlRead)->Unit(benchmark::kMillisecond);

void BM_MSPXmlWrite(benchmark::State& state)
{
    // Writes a model that came from the reader rather than straight from the generator. The result
    // owns the project and has to outlive the loop.
    const MSPXmlReadResult read = MSPXml::read(generatedText());
    for (auto _ : state) {
        QByteArray text = MSPXml::write(*read.project);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_MSPXmlWrite)->Unit(benchmark::kMillisecond);

// The text forms an import reads of every task.
void BM_MSPTaskTexts(benchmark::State& state)
{
    const MSPXmlReadResult read = MSPXml::read(generatedText());
    for (auto _ : state) {
        double sum = 0;
        for (const MSPTask& task : read.project->pTasks->pTask) {
            // The fields are dereferenced unchecked, which relies on the generator filling all
            // three for every task, the summary included. A text that does not parse adds 0; the
            // sum exists to keep the conversions from being optimised away.
            sum += MSPDateTime::dateTimeFromString(*task.pStart).value_or(0);
            sum += double(MSPDuration::intervalFromTimeIntervalString(*task.pDuration).value_or(0));
            sum += double(MSPDuration::intervalFromTimeIntervalString(*task.pWork).value_or(0));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MSPTaskTexts)->Unit(benchmark::kMillisecond);

// The elements made into a plan's stored values, before the model builds it.
void BM_MSPArchiveData(benchmark::State& state)
{
    const MSPXmlReadResult read = MSPXml::read(generatedText());
    for (auto _ : state) {
        // The elements are read once before the loop and reused; the plan data is made and freed
        // in each pass.
        ProjectArchiveData plan = MSPImport::archiveData(*read.project);
        benchmark::DoNotOptimize(plan.tasks.data());
    }
}
BENCHMARK(BM_MSPArchiveData)->Unit(benchmark::kMillisecond);

// The whole import: the text read, the plan built and dated.
void BM_MSPImport(benchmark::State& state)
{
    const QByteArray& text = generatedText();
    for (auto _ : state) {
        const MSPXmlReadResult read = MSPXml::read(text);
        // A new document for each pass, so no import meets what an earlier one left behind. Its
        // destruction is part of the measured time.
        InMemoryDocument document;
        Project* project = MSPImport::importProject(*read.project, &document);
        benchmark::DoNotOptimize(project);
    }
}
BENCHMARK(BM_MSPImport)->Unit(benchmark::kMillisecond);

// The same plan as a scheduler writes it that gives tasks only their start
// and finish: every duration is measured on the calendars.
void BM_MSPImportStartsAndFinishes(benchmark::State& state)
{
    // A copy is needed here: the read result is a temporary that takes its project with it at the
    // end of this statement, so a reference would dangle.
    MSPProject project = *MSPXml::read(generatedText()).project;
    // Cleared once, before timing, as the loop only reads this project. Work and remaining
    // duration stay set; just the duration itself is missing.
    for (MSPTask& task : project.pTasks->pTask)
        task.pDuration.reset();
    for (auto _ : state) {
        InMemoryDocument document;
        Project* imported = MSPImport::importProject(project, &document);
        benchmark::DoNotOptimize(imported);
    }
}
BENCHMARK(BM_MSPImportStartsAndFinishes)->Unit(benchmark::kMillisecond);

// The generated plan, imported once, written as a file's bytes.
void BM_MSPExport(benchmark::State& state)
{
    const MSPXmlReadResult read = MSPXml::read(generatedText());
    InMemoryDocument document;
    // The document must stay alive through the loop, since the project was imported into it and
    // the export also takes its settings.
    Project* project = MSPImport::importProject(*read.project, &document);
    for (auto _ : state) {
        QByteArray text = MSPExport::exportData(*project, document.projectSettings());
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_MSPExport)->Unit(benchmark::kMillisecond);

// The export's elements alone, before they are written.
void BM_MSPExportElements(benchmark::State& state)
{
    const MSPXmlReadResult read = MSPXml::read(generatedText());
    InMemoryDocument document;
    Project* project = MSPImport::importProject(*read.project, &document);
    for (auto _ : state) {
        // The whole element tree is built and destroyed in each pass, but no text is made from it.
        MSPProject element = MSPExport::projectElement(*project, document.projectSettings());
        benchmark::DoNotOptimize(&element);
    }
}
BENCHMARK(BM_MSPExportElements)->Unit(benchmark::kMillisecond);

// What the user waits for when opening the file: read from disk, imported
// into a new document beside its default settings, with the import's log.
void BM_MSPImportFile(benchmark::State& state)
{
    // Removes the folder and the files in it when the function returns, on the early return too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.xml"));
    QFile file(path);
    // write() answers the number of bytes taken, or -1 on failure, so comparing with the full size
    // catches a short write as well; if open() fails, write() is not tried.
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedText()) != generatedText().size()) {
        state.SkipWithError("the generated file could not be written");
        return;
    }
    // Flushes what QFile still buffers. The import opens the path on its own and could otherwise
    // find the file cut short.
    file.close();
    for (auto _ : state) {
        XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
        if (!imported.document)
            state.SkipWithError(qPrintable(imported.error));
        benchmark::DoNotOptimize(imported.document.get());
    }
}
BENCHMARK(BM_MSPImportFile)->Unit(benchmark::kMillisecond);

// File > Export of the generated plan, written whole to disk.
void BM_MSPExportFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("generated.xml"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedText()) != generatedText().size()) {
        state.SkipWithError("the generated file could not be written");
        return;
    }
    file.close();
    // Imported once, outside the timing; the loop then saves this one document again and again.
    XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(source, QStringLiteral("Untitled"));
    if (!imported.document) {
        state.SkipWithError(qPrintable(imported.error));
        return;
    }
    const QString target = folder.filePath(QStringLiteral("exported.xml"));
    for (auto _ : state) {
        // Each pass saves to the same path, so from the second pass on an existing file is
        // replaced.
        const MSPExport::Result written = XMLProjectDocument::saveToFileWithUrl(target, *imported.document);
        if (!written.ok)
            state.SkipWithError(qPrintable(written.error));
    }
}
BENCHMARK(BM_MSPExportFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
