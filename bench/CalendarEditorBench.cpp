#include "BenchCalendars.h"
#include "BenchPackages.h"
#include "ExceptionsTableModel.h"
#include "MonthCalendarModel.h"
#include "RVCDayTimeLines.h"
#include "RVCWeekTimeLines.h"
#include "RVProjectCalendars.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A day grid of one point a minute.
QRectF dayFrame(int hour, int minutes)
{
    return QRectF(34, 72 + hour * 60, 300, minutes);
}

void BM_WeekLoadAndWrite(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCWeekTimeLines editor;
    editor.setGridSize(QSizeF(755, 551));
    editor.setCalendar(plan.person);
    for (auto _ : state) {
        editor.rebuildWeekColumns();
        editor.loadWeekIntervals();
        editor.commitWeekDays();
        benchmark::DoNotOptimize(editor.countWorkingInterval());
    }
}
BENCHMARK(BM_WeekLoadAndWrite)->Unit(benchmark::kMicrosecond);

// Drawing a block over three days, merged and written back.
void BM_WeekDrawBlock(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCWeekTimeLines editor;
    editor.setGridSize(QSizeF(755, 551));
    editor.setCalendar(plan.person);
    editor.rebuildWeekColumns();
    editor.loadWeekIntervals();
    for (auto _ : state) {
        editor.mouseDown(QPointF(105, 67 + 20 * 18));
        editor.mouseDragged(QPointF(305, 67 + 20 * 20));
        editor.mouseUp();
        benchmark::DoNotOptimize(editor.countWorkingInterval());
    }
}
BENCHMARK(BM_WeekDrawBlock)->Unit(benchmark::kMicrosecond);

// One edit of a date that already is the calendar's own exception.
void BM_DayEditOwnDate(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCDayTimeLines editor;
    editor.setGridSize(QSizeF(334, 72 + 1440 + 4));
    editor.setCalendar(plan.person);
    editor.setCurrentDate(DateHelper::addDays(plan.firstDay, 2 * 2500 + 1));
    bool early = false;
    for (auto _ : state) {
        editor.changedTimeInterval(0, early ? dayFrame(6, 120) : dayFrame(7, 120));
        early = !early;
        benchmark::DoNotOptimize(editor.workTimeSeconds());
    }
}
BENCHMARK(BM_DayEditOwnDate)->Unit(benchmark::kMicrosecond);

// The first edit of a date that an inherited exception covers: a new own
// exception, fitted between the calendar's own ones.
void BM_DayEditInheritedDate(benchmark::State& state)
{
    ExceptionPlan plan;
    RVCDayTimeLines editor;
    editor.setGridSize(QSizeF(334, 72 + 1440 + 4));
    editor.setCalendar(plan.person);
    int day = 0;
    for (auto _ : state) {
        editor.setCurrentDate(DateHelper::addDays(plan.firstDay, 2 * (day++ % 5000)));
        editor.changedTimeInterval(0, dayFrame(8, 120));
        benchmark::DoNotOptimize(editor.workTimeSeconds());
    }
}
BENCHMARK(BM_DayEditInheritedDate)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// What a month paint asks: the looks of every day of a month in the
// middle of both calendars' exceptions.
void BM_MonthLooks(benchmark::State& state)
{
    ExceptionPlan plan;
    MonthCalendarModel month(DateHelper::addDays(plan.firstDay, 5000), 2);
    month.setSize(QSizeF(280, 261));
    month.setCalendar(plan.person);
    const QDate today(2030, 1, 1);
    for (auto _ : state) {
        int working = 0;
        for (const RVCalendarItem& item : month.dayItems())
            working += month.look(item, today).working;
        benchmark::DoNotOptimize(working);
    }
}
BENCHMARK(BM_MonthLooks)->Unit(benchmark::kMicrosecond);

// The exceptions table's rows: the 5,000 own exceptions and the 5,000
// inherited ones that contain none of them.
void BM_ExceptionsRows(benchmark::State& state)
{
    ExceptionPlan plan;
    ExceptionsTableModel model;
    model.setCalendar(plan.person);
    for (auto _ : state) {
        model.reloadExceptions();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ExceptionsRows)->Unit(benchmark::kMicrosecond);

// The inherited exception list of a calendar with 5,000 own and 5,000
// inherited exceptions: each base exception tested against every own one,
// as the list was made before, and by the binary search it is made by now.
std::vector<const CVException*> everyAgainstEvery(const CVCalendar& calendar)
{
    std::vector<const CVException*> list = calendar.allException();
    const std::vector<const CVException*> own = list;
    for (const CVException* base : calendar.exceptionsBaseCaledar(true)) {
        if (!CVCalendar::exceptionInPeriod(base->fromDate().value_or(0.0), base->toDate().value_or(0.0), own))
            list.push_back(base);
    }
    return list;
}

void BM_InheritedExceptionsEveryAgainstEvery(benchmark::State& state)
{
    ExceptionPlan plan;
    for (auto _ : state)
        benchmark::DoNotOptimize(everyAgainstEvery(*plan.person).size());
}
BENCHMARK(BM_InheritedExceptionsEveryAgainstEvery)->Unit(benchmark::kMillisecond);

void BM_InheritedExceptionsSearched(benchmark::State& state)
{
    ExceptionPlan plan;
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.person->allExceptionDeepeningWithUsedCopyCalendar(true).size());
}
BENCHMARK(BM_InheritedExceptionsSearched)->Unit(benchmark::kMicrosecond);

// The calendars dialog's plan: 10,110 items with 15,000 links, 1,000 people
// with calendars, the project calendar with 5,000 exceptions and the first
// person's calendar with 5,000 of its own, stored as a package once and
// opened as a document with its undo history.
class DialogPlan {
public:
    static DialogPlan& shared()
    {
        static DialogPlan plan;
        return plan;
    }
    std::unique_ptr<CVDocument> open(benchmark::State& state) const
    {
        QString error;
        std::unique_ptr<CVDocument> document = CVDocument::open(m_path, &error);
        if (!document) {
            state.SkipWithError(error.toStdString().c_str());
            return nullptr;
        }
        document->undoRedoManager();
        return document;
    }
    qint64 personCalendar() const { return m_personCalendar; }

private:
    DialogPlan()
    {
        LinkedOutline plan;
        const std::vector<qint64> people = addPeopleWithCalendars(plan, 1000);
        const auto* first = static_cast<const Staff*>(plan.project->resourceFromID(people.front()));
        m_personCalendar = *first->calendarID();
        CalendarStore& store = plan.project->calendarStore();
        addInheritedExceptions(*store.projectCalendar(), *store.calendar(m_personCalendar));
        m_path = m_folder.filePath(QStringLiteral("Dialog.cvpx"));
        writePlanPackage(plan.document, m_path);
    }

    QTemporaryDir m_folder;
    QString m_path;
    qint64 m_personCalendar = 0;
};

// Opening: the working copies of all 1,001 calendars and the list's rows.
void BM_DialogOpen(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = DialogPlan::shared().open(state);
    if (!document)
        return;
    for (auto _ : state) {
        RVProjectCalendars sheet(*document->project());
        benchmark::DoNotOptimize(sheet.calendarsArray().size());
        state.PauseTiming();
        sheet.cancelCalendarChanges();
        state.ResumeTiming();
    }
    state.counters["calendars"] = static_cast<double>(document->project()->calendars().size());
}
BENCHMARK(BM_DialogOpen)->Unit(benchmark::kMillisecond);

// Selecting the person with 10,000 exceptions in view, then the project
// calendar, in turn.
void BM_DialogSelect(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = DialogPlan::shared().open(state);
    if (!document)
        return;
    RVProjectCalendars sheet(*document->project());
    const qint64 person = DialogPlan::shared().personCalendar();
    const qint64 standard = *document->project()->calendarUID();
    bool toPerson = true;
    for (auto _ : state) {
        sheet.selectCalendar(toPerson ? person : standard);
        benchmark::DoNotOptimize(sheet.currentCalendar()->allExceptionDeepeningWithUsedCopyCalendar(true).size());
        toPerson = !toPerson;
    }
}
BENCHMARK(BM_DialogSelect)->Unit(benchmark::kMicrosecond);

// OK after Monday's hours of the project calendar changed: the changed copy
// found among 1,001, the undo snapshot, the calendar put in place and the
// plan re-dated once. Monday turns between two sets of hours.
void BM_DialogOkAfterWeekEdit(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = DialogPlan::shared().open(state);
    if (!document)
        return;
    bool shorter = true;
    for (auto _ : state) {
        state.PauseTiming();
        waitForSteps(*document->undoRedoManager());
        auto sheet = std::make_unique<RVProjectCalendars>(*document->project());
        CVCalendar* standard = sheet->calendar(*document->project()->calendarUID());
        standard->setWeekDayWorkingTimes(
            2, {shorter ? TimeIntervale::fromTimes(9, 0, 12, 0) : TimeIntervale::fromTimes(8, 0, 12, 0),
                TimeIntervale::fromTimes(13, 0, 17, 0)});
        shorter = !shorter;
        state.ResumeTiming();
        if (!sheet->applyCalendarChanges())
            state.SkipWithError("OK found no change");
    }
    waitForSteps(*document->undoRedoManager());
}
BENCHMARK(BM_DialogOkAfterWeekEdit)->Unit(benchmark::kMillisecond)->Iterations(6);

// OK with nothing changed: every copy compared with its calendar.
void BM_DialogOkWithoutChange(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = DialogPlan::shared().open(state);
    if (!document)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<RVProjectCalendars>(*document->project());
        state.ResumeTiming();
        if (sheet->applyCalendarChanges())
            state.SkipWithError("OK found a change");
    }
}
BENCHMARK(BM_DialogOkWithoutChange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
