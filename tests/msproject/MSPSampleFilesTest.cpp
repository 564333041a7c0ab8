/*
 * Checks the reader and the writer on the sample files and on a plan built by hand. The first test
 * reads, writes and reads again, and compares element counts taken by pugixml with those of the
 * model. The other two hand written files to xmllint through schemaAccepts(): one for samples the
 * schema accepts to begin with, one for a plan set up field by field. A test that lacks its files,
 * schema or tool skips itself instead of failing.
 */
#include "DateHelper.h"
#include "MSPCalendarRules.h"
#include "MSPDateTime.h"
#include "MSPDuration.h"
#include "MSPTestData.h"
#include "MSPXml.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Counted straight from the text, without the element classes.
qsizetype countElements(const QByteArray& xml)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.constData(), size_t(xml.size())))
        return -1;
    qsizetype count = 0;
    struct Counter : pugi::xml_tree_walker {
        // A local struct cannot reach the function's variables, so the walker gets a pointer,
        // which must be set before traverse() runs.
        qsizetype* count;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element)
                ++*count;
            // Returning false would end the walk early and give too small a count.
            return true;
        }
    } counter;
    counter.count = &count;
    document.traverse(counter);
    return count;
}

bool schemaAccepts(const QString& schema, const QString& file, QString* output)
{
    QProcess xmllint;
    // xmllint reports schema errors on its error channel; merging puts them into output, where a
    // failed check prints them.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral(CORVANE_XMLLINT),
                  {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schema, file});
    xmllint.waitForFinished(60000);
    *output = QString::fromUtf8(xmllint.readAll());
    // The exit code means nothing after a crash, so the exit status has to be normal as well.
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0;
}

} // namespace

TEST(MSPSampleFiles, EveryFileKeepsEveryElementThroughReadingAndWriting)
{
    const QStringList files = MSPTestData::files();
    if (files.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files at " << MSPTestData::folder().toStdString();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray original = MSPTestData::contents(path);
        const qsizetype inFile = countElements(original);
        // Turns away text that does not parse (-1) and a lone root element, for which the counts
        // below would show little.
        ASSERT_GT(inFile, 1);

        const MSPXmlReadResult read = MSPXml::read(original);
        ASSERT_TRUE(read.project) << read.message.toStdString();
        // A lower count here means the reader dropped an element; a lower one for the written text
        // below means the writer did.
        EXPECT_EQ(MSPXml::elementCount(*read.project), inFile);

        const QByteArray written = MSPXml::write(*read.project);
        EXPECT_EQ(countElements(written), inFile);
        const MSPXmlReadResult again = MSPXml::read(written);
        ASSERT_TRUE(again.project) << again.message.toStdString();
        // Equal counts would not notice a changed value; comparing the models does.
        EXPECT_TRUE(*again.project == *read.project);
        // Writing is a function of the element model alone.
        EXPECT_EQ(MSPXml::write(*again.project), written);
    }
}

TEST(MSPSampleFiles, WhatTheSchemaAcceptsIsStillAcceptedWhenWrittenAgain)
{
    const QStringList files = MSPTestData::files();
    const QString schema = MSPTestData::schema();
    if (files.isEmpty() || schema.isEmpty())
        GTEST_SKIP() << "No MSPDI sample files or schema";
    if (QStringLiteral(CORVANE_XMLLINT).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // The written copies go here, not beside the samples, and are removed with the folder when the
    // test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int checked = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QString output;
        // Several files were written by versions whose elements the schema
        // does not know; only those it accepts as they are can be compared.
        if (!schemaAccepts(schema, path, &output))
            continue;
        const MSPXmlReadResult read = MSPXml::read(MSPTestData::contents(path));
        ASSERT_TRUE(read.project) << read.message.toStdString();
        const QString writtenPath = folder.filePath(QFileInfo(path).fileName());
        QFile written(writtenPath);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(MSPXml::write(*read.project));
        // Closing flushes the file; xmllint runs as another process and could otherwise see only a
        // part of it.
        written.close();
        EXPECT_TRUE(schemaAccepts(schema, writtenPath, &output)) << output.toStdString();
        ++checked;
    }
    // Without this the test would pass even if the schema turned down every sample.
    EXPECT_GT(checked, 0);
}

TEST(MSPSampleFiles, APlanBuiltInTheElementModelIsWrittenAsTheSchemaWantsIt)
{
    const QString schema = MSPTestData::schema();
    if (schema.isEmpty() || QStringLiteral(CORVANE_XMLLINT).isEmpty())
        GTEST_SKIP() << "No schema or no xmllint";
    const double start = DateHelper::dateFrom(2024, 3, 4, 8);

    MSPProject project;
    // Set in another order than the schema's on purpose: the writer orders.
    project.pCalendarUID = 1;
    project.pTitle = QStringLiteral("Plan");
    project.pSaveVersion = 14;
    project.pStartDate = MSPDateTime::stringFromDateTime(start);
    project.pFinishDate = MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 3, 8, 17));
    project.pScheduleFromStart = 1;
    project.pCurrencyCode = QStringLiteral("EUR");

    MSPCalendar& calendar = project.pCalendars.emplace().pCalendar.emplace_back();
    calendar.pUID = 1;
    calendar.pName = QStringLiteral("Night & day");
    calendar.pIsBaseCalendar = 1;
    calendar.pBaseCalendarUID = -1;
    MSPWeekDays& week = calendar.pWeekDays.emplace();
    for (qint64 day = 1; day <= 7; ++day) {
        MSPWeekDay& weekDay = week.pWeekDay.emplace_back();
        weekDay.pDayType = day;
        weekDay.pDayWorking = day == 1 || day == 7 ? 0 : 1;
        // Days 2 to 6 get 13:00 to midnight and 00:00 to 08:00, the later span given first, with
        // 86400 as the end of the day.
        if (day != 1 && day != 7)
            weekDay.pWorkingTimes = MSPCalendarRules::workingTimes({{13 * 3600, 86400}, {0, 8 * 3600}});
    }
    MSPException& exception = calendar.pExceptions.emplace().pException.emplace_back();
    exception.pEnteredByOccurrences = 0;
    exception.pTimePeriod.emplace();
    exception.pTimePeriod->pFromDate = MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 5, 1));
    exception.pTimePeriod->pToDate = MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 5, 1, 23, 59, 59));
    exception.pOccurrences = 1;
    exception.pName = QStringLiteral("Holiday");
    exception.pType = 1;
    exception.pDayWorking = 0;

    MSPTasks& tasks = project.pTasks.emplace();
    MSPTask& summary = tasks.pTask.emplace_back();
    summary.pUID = 0;
    summary.pID = 0;
    summary.pSummary = 1;
    // Adding an entry can move the earlier ones in memory, so summary is filled in before this and
    // not used after it.
    MSPTask& task = tasks.pTask.emplace_back();
    // The writer must escape these brackets, and the & in the calendar's name, or the file would
    // not parse.
    task.pNotes = QStringLiteral("<notes>");
    // 16 * 3600 = 57600 seconds, written as PT16H0M0S.
    task.pDuration = MSPDuration::durationText(16 * 3600);
    task.pStart = MSPDateTime::stringFromDateTime(start);
    task.pName = QStringLiteral("Build");
    task.pUID = 1;
    task.pID = 1;
    task.pFixedCost = 1250;
    task.pConstraintType = 4;
    task.pConstraintDate = MSPDateTime::stringFromDateTime(start);
    MSPPredecessorLink& link = task.pPredecessorLink.emplace_back();
    link.pLinkLag = 4800;
    link.pType = 1;
    link.pPredecessorUID = 0;

    MSPResources& resources = project.pResources.emplace();
    MSPResource& resource = resources.pResource.emplace_back();
    resource.pCalendarUID = 1;
    resource.pStandardRate = 20;
    resource.pCostPerUse = 500;
    resource.pMaxUnits = 1;
    resource.pType = 1;
    resource.pName = QStringLiteral("Ann");
    resource.pUID = 1;

    MSPAssignment& assignment = project.pAssignments.emplace().pAssignment.emplace_back();
    assignment.pWork = MSPDuration::durationText(16 * 3600);
    assignment.pUnits = 1;
    // The assignment refers by UID: this and the task UID below must match the pUID of the
    // resource and the task above.
    assignment.pResourceUID = 1;
    assignment.pTaskUID = 1;
    assignment.pUID = 1;
    assignment.pStart = task.pStart;
    assignment.pFinish = MSPDateTime::stringFromDateTime(DateHelper::dateFrom(2024, 3, 5, 17));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile written(folder.filePath(QStringLiteral("plan.xml")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(MSPXml::write(project));
    written.close();
    QString output;
    EXPECT_TRUE(schemaAccepts(schema, written.fileName(), &output)) << output.toStdString();
}
