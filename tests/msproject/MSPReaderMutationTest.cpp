/*
 * Damages sample documents at random and checks that the reader either refuses each one with an
 * error and a message or yields a project that survives being imported, written and read again.
 * Even rounds go through mutate(), which edits raw bytes and so tries the parser; odd rounds go
 * through mutateTree(), which edits the parsed tree and so tries the mapping. Both draw from one
 * generator with a fixed seed, so what a round produces depends on the rounds before it and on the
 * list of seed documents.
 */
#include "InMemoryDocument.h"
#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPImport.h"
#include "MSPTestData.h"
#include "MSPXml.h"
#include "Project.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <random>
#include <sstream>

namespace {

// A small plan with something of every kind, for when the sample files are absent.
const QByteArray Seed = R"(<?xml version="1.0" encoding="UTF-8"?>
<Project xmlns="http://schemas.microsoft.com/project">
  <Name>Seed</Name><StartDate>2024-03-04T08:00:00</StartDate><CalendarUID>1</CalendarUID>
  <Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>
    <WeekDays><WeekDay><DayType>1</DayType><DayWorking>0</DayWorking></WeekDay>
      <WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes>
        <WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>
        <WorkingTime><FromTime>13:00:00</FromTime><ToTime>00:00:00</ToTime></WorkingTime></WorkingTimes></WeekDay>
      <WeekDay><DayType>0</DayType><DayWorking>0</DayWorking><TimePeriod><FromDate>2024-05-01T00:00:00</FromDate>
        <ToDate>2024-05-03T23:59:00</ToDate></TimePeriod></WeekDay></WeekDays>
    <Exceptions><Exception><EnteredByOccurrences>1</EnteredByOccurrences><TimePeriod>
      <FromDate>2024-01-01T00:00:00</FromDate><ToDate>2024-12-31T23:59:00</ToDate></TimePeriod>
      <Occurrences>12</Occurrences><Name>Audit</Name><Type>5</Type><Period>1</Period><MonthItem>4</MonthItem>
      <MonthPosition>0</MonthPosition><DayWorking>0</DayWorking></Exception></Exceptions></Calendar></Calendars>
  <Tasks><Task><UID>0</UID><ID>0</ID><Name>Seed</Name><Summary>1</Summary></Task>
    <Task><UID>1</UID><ID>1</ID><Name>A &amp; B</Name><Start>2024-03-04T08:00:00</Start>
      <Duration>PT16H0M0S</Duration><Work>PT16H0M0S</Work><FixedCost>12.5</FixedCost></Task>
    <Task><UID>2</UID><ID>2</ID><Name><![CDATA[C <D>]]></Name><Start>2024-03-06T08:00:00</Start>
      <Duration>PT8H0M0S</Duration><PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type>
      <LinkLag>4800</LinkLag></PredecessorLink><ExtendedAttribute><FieldID>188743731</FieldID>
      <Value>x</Value></ExtendedAttribute></Task></Tasks>
  <Resources><Resource><UID>1</UID><Name>Ann</Name><Type>1</Type><MaxUnits>1.00</MaxUnits>
    <StandardRate>20</StandardRate></Resource></Resources>
  <Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID><Units>1</Units>
    <Work>PT16H0M0S</Work></Assignment></Assignments>
</Project>
)";

// Markup cut in pieces, character references, broken UTF-8, and a number too large for 64 bits.
const char* const Fragments[] = {
    "<",
    ">",
    "</",
    "/>",
    "<Task>",
    "</Task>",
    "<UID>",
    "</UID>",
    "&amp;",
    "&lt;",
    "&#0;",
    "&#x10FFFF;",
    "&bogus;",
    "<![CDATA[",
    "]]>",
    "<!--",
    "-->",
    "<!DOCTYPE x>",
    "<?pi?>",
    "\"",
    "'",
    "=",
    "\x00",
    "\xff\xfe",
    "\xc3",
    "-",
    "99999999999999999999",
    "1.5",
    "PT",
    "T",
    "24:00:00",
    "<x:y xmlns:x=\"u\"/>",
    " ",
    "\n",
    "\r",
};

// Takes its own copy of the data and applies one to four edits. The loop ends early on empty data,
// because a place is drawn modulo the size and a size of zero cannot divide.
QByteArray mutate(QByteArray data, std::mt19937& random)
{
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps && !data.isEmpty(); ++step) {
        const qsizetype at = qsizetype(random() % quint32(data.size()));
        switch (random() % 6) {
        case 0: // flip a byte
            data[at] = char(random() % 256);
            break;
        case 1: { // insert a piece of markup
            const char* fragment = Fragments[random() % std::size(Fragments)];
            // A zero byte ends a C string, so the entry that starts with one is built by length
            // instead of from the pointer.
            data.insert(at, fragment[0] ? QByteArray(fragment) : QByteArray(1, '\0'));
            break;
        }
        case 2: // drop a run
            data.remove(at, qsizetype(random() % 64));
            break;
        case 3: { // repeat a run
            const QByteArray run = data.mid(at, qsizetype(random() % 256));
            data.insert(qsizetype(random() % quint32(data.size())), run);
            break;
        }
        case 4: // cut short
            // A cut at 0 leaves nothing, which also ends the loop.
            data.truncate(at);
            break;
        default: { // swap two runs' places
            const qsizetype length = qsizetype(random() % 128);
            const QByteArray run = data.mid(at, length);
            data.remove(at, length);
            // A run from 0 that covers the whole text leaves no size to draw a place from; the run
            // is then lost and the result is empty.
            if (!data.isEmpty())
                data.insert(qsizetype(random() % quint32(data.size())), run);
            break;
        }
        }
    }
    return data;
}

// Values at the edges of what the text readers take: empty, signed, padded, too large for 64 bits,
// hour 24, years around the accepted range. The one with & and < is escaped by pugixml when the
// tree is saved, so the text stays well-formed.
const char* const Values[] = {
    "",
    "0",
    "1",
    "-1",
    "2",
    "7",
    "9",
    "1.5",
    " 1",
    "+3",
    "99999999999999999999",
    "-9223372036854775808",
    "nan",
    "1e308",
    "PT8H0M0S",
    "-PT1H30M0S",
    "P9999999999Y",
    "PT0.5H",
    "2024-02-29T24:00:00",
    "2024-13-01T00:00:00",
    "1899-12-31",
    "2199-12-31T23:59:59",
    "00:00:00",
    "23:59:59",
    "24:00:00",
    "x",
    "a & b < c",
    "\xc3\xa9t\xc3\xa9",
    "Task",
};
// A new name can put a known element where it does not belong, or give its parent two of a kind.
// x:Name has a prefix that Seed does not declare.
const char* const Names[] = {
    "UID",
    "Name",
    "Type",
    "Start",
    "Finish",
    "Duration",
    "Task",
    "Tasks",
    "Calendar",
    "WeekDay",
    "WorkingTime",
    "FromTime",
    "ToTime",
    "Exception",
    "TimePeriod",
    "FromDate",
    "ToDate",
    "Occurrences",
    "Period",
    "DaysOfWeek",
    "MonthItem",
    "MonthPosition",
    "Month",
    "MonthDay",
    "DayType",
    "DayWorking",
    "PredecessorLink",
    "Baseline",
    "ExtendedAttribute",
    "Unknown",
    "x:Name",
};

std::vector<pugi::xml_node> elementsOf(pugi::xml_node root)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xpath_node& node : root.select_nodes(".//*"))
        elements.push_back(node.node());
    return elements;
}

// Changes that keep the text well-formed, so that the mapping itself is tried.
QByteArray mutateTree(const QByteArray& data, std::mt19937& random)
{
    pugi::xml_document document;
    if (!document.load_buffer(data.constData(), size_t(data.size())))
        return data;
    const int steps = 1 + int(random() % 6);
    for (int step = 0; step < steps; ++step) {
        // The list is made anew for each step, because the step before may have removed elements
        // and left old handles pointing at freed nodes.
        std::vector<pugi::xml_node> elements = elementsOf(document.document_element());
        if (elements.empty())
            break;
        pugi::xml_node element = elements[random() % elements.size()];
        switch (random() % 5) {
        case 0: // another value
            // Replaces the first text child, or adds one if there is none; child elements stay
            // beside it.
            element.text().set(Values[random() % std::size(Values)]);
            break;
        case 1: // another name
            element.set_name(Names[random() % std::size(Names)]);
            break;
        case 2: // repeated
            // The copy takes the whole subtree along, so a repeated Task brings a second one with
            // the same UID.
            element.parent().insert_copy_after(element, element);
            break;
        case 3: // moved elsewhere
            // pugixml refuses to move an element into itself or its own descendants, and then the
            // tree stays as it was.
            elements[random() % elements.size()].append_move(element);
            break;
        default: // gone
            element.parent().remove_child(element);
            break;
        }
    }
    std::ostringstream text;
    // Raw format adds no indents or line breaks, so no text gets in that the steps did not put
    // there.
    document.save(text, "", pugi::format_raw);
    return QByteArray::fromStdString(text.str());
}

qsizetype countElements(const QByteArray& xml)
{
    pugi::xml_document document;
    // Text that does not parse gives -1, which no real count can equal.
    if (!document.load_buffer(xml.constData(), size_t(xml.size())))
        return -1;
    qsizetype count = 0;
    for (const pugi::xpath_node& node : document.select_nodes("//*"))
        count += node.node() ? 1 : 0;
    return count;
}

// What the import will ask of a mapped project, asked of whatever a mutant gave.
void readTexts(const MSPProject& project)
{
    // The results are dropped: the calls have to come back from any text, and what they return is
    // not judged here.
    MSPLog log;
    if (project.pTasks) {
        for (const MSPTask& task : project.pTasks->pTask) {
            for (const auto* text : {&task.pStart, &task.pFinish, &task.pConstraintDate}) {
                if (*text)
                    MSPDateTime::dateTimeFromString(**text, &log);
            }
            for (const auto* text : {&task.pDuration, &task.pWork}) {
                if (*text)
                    MSPDuration::intervalFromTimeIntervalString(**text, &log);
            }
        }
    }
    if (project.pCalendars) {
        for (const MSPCalendar& calendar : project.pCalendars->pCalendar) {
            MSPCalendarRules::weekDays(calendar, &log);
            // The window from 2020 to 2030 takes in the 2024 exception of Seed.
            MSPCalendarRules::exceptions(calendar, QDate(2020, 1, 1), QDate(2030, 12, 31), &log);
        }
    }
}

} // namespace

TEST(MSPReaderMutation, MutatedFilesAreRefusedOrReadToWhatTheyWriteBack)
{
    std::vector<QByteArray> seeds = {Seed};
    for (const QString& path : MSPTestData::files())
        seeds.push_back(MSPTestData::contents(path));

    std::mt19937 random(20241216);
    const int rounds = 2000;
    // Counts the mutants that were read; more than 200 of the 2000 must be.
    int read = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray& seed = seeds[std::size_t(round) % seeds.size()];
        const QByteArray mutant = round % 2 ? mutateTree(seed, random) : mutate(seed, random);
        SCOPED_TRACE(round);
        const MSPXmlReadResult result = MSPXml::read(mutant);
        if (!result.project) {
            EXPECT_NE(result.error, MSPXmlError::None);
            EXPECT_FALSE(result.message.isEmpty());
            continue;
        }
        ++read;
        readTexts(*result.project);
        // Whatever reads makes a plan, and the plan holds no more than the file.
        InMemoryDocument document;
        // The document and the log are new in each round, so nothing of one mutant's plan reaches
        // the next.
        MSPLog log;
        const Project* project = MSPImport::importProject(*result.project, &document, &log);
        ASSERT_TRUE(project);
        EXPECT_LE(project->taskCount(), result.project->pTasks ? qsizetype(result.project->pTasks->pTask.size()) : 0);
        const QByteArray written = MSPXml::write(*result.project);
        // pugixml counts the written text on its own, so an element the writer lost or doubled
        // shows against the model's count.
        EXPECT_EQ(countElements(written), MSPXml::elementCount(*result.project));
        const MSPXmlReadResult again = MSPXml::read(written);
        ASSERT_TRUE(again.project) << again.message.toStdString();
        // What was read is written back whole, and writing it again changes nothing.
        EXPECT_EQ(MSPXml::write(*again.project), written);
        // The namespace is always written as the schema's own, whatever
        // spelling of it the reader accepted.
        MSPProject expected = *result.project;
        // This field alone is taken over; everything else has to come back equal.
        expected.xmlns = again.project->xmlns;
        if (!(*again.project == expected)) {
            ADD_FAILURE() << "Read back differently:\n" << mutant.toStdString();
            break;
        }
    }
    // The loop must exercise the mapping, not only the refusals.
    EXPECT_GT(read, rounds / 10);
}
