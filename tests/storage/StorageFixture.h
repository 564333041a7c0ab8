/*
 * Gives the storage tests a plan and settings full of distinct values, and the ways to send them
 * through bytes. buildRichPlan and changeSettings fill the inherited `document`; throughBytes then
 * takes a single archive object out to bytes and back, while saveAndOpen carries a whole project
 * with its settings into a second document. buildRichPlan replaces the project as its last step,
 * so a test has to look up tasks and resources after the call. The PrintTo functions make failed
 * comparisons of archive data readable.
 */
#pragma once

#include "ArchiveKeys.h"
#include "ConflictProtocol.h"
#include "DocumentArchive.h"
#include "KeyedArchiver.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

// Stored item values in messages, field by field where they differ.
inline void PrintTo(const TaskArchiveData& d, std::ostream* os)
{
    *os << "{type " << d.type << " id " << d.uniqueID << " start " << d.startDate.value_or(-1) << " end "
        << d.endDate.value_or(-1) << " pos " << d.curentPosition << " father " << d.father << " prio " << d.priority
        << " fixed " << d.fixedTaskType << " dur " << d.duration << " eff " << d.effort << " done " << d.effortDone
        << " compl " << d.comlited << " cost " << d.taskCost << " rcost " << d.resourcesCost << " wbs "
        << d.WBSString.value_or(QStringLiteral("-")).toStdString() << " rels " << d.relations.size() << " keys "
        << d.resourcesKeys.size() << " children " << d.childrens.size() << " constraint " << d.constraintType << "/"
        << d.constraintDate.value_or(-1) << " title " << d.title.toStdString() << "}";
}
// GoogleTest finds this by the argument's type when it prints a value. A missing calendar shows as
// -1, the load as 1 or 0 for present or not, and the tasks as a count, so two values that differ
// inside their tasks can print alike.
inline void PrintTo(const ResourceArchiveData& d, std::ostream* os)
{
    *os << "{typeR " << d.typeR << " id " << d.uniqueID << " unit " << d.unit << " prod " << d.productivity
        << " tasks " << d.tasks.size() << " cal " << d.calendarID.value_or(-1) << " uses " << d.totalUses << " cost "
        << d.totalCost << " hours " << d.totalHours << " load " << d.periodsForVisualDiagram.has_value() << "}";
}

// The model's plan fixture, with plans rich in what documents store and
// ways to send archive objects through bytes.
class StorageTest : public ModelTest {
protected:
    // Any archive object through bytes and back.
    template <typename Factory>
    static Factory throughBytes(const Factory& factory, ArchiveIssues* issues = nullptr)
    {
        // Needs a factory with encodeWithCoder and a static initWithCoder, as the result is a new
        // factory made from the decoded root object.
        const KeyedUnarchiveResult read = KeyedUnarchiver::unarchive(KeyedArchiver::archivedData(factory.encodeWithCoder()));
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        // Takes the issues when the caller passes no list; they are then dropped, so a test that
        // cares about them has to pass its own.
        ArchiveIssues local;
        return Factory::initWithCoder(ArchiveDecoder(*read.root->toObject(), issues ? *issues : local));
    }

    // A plan with a group of two tasks and a milestone, a task beside it, a
    // person and a material assigned, links of every type with lags and a
    // lead, colours, notes, completion, costs, a conflict record, a calendar
    // exception and a person's own calendar.
    void buildRichPlan()
    {
        // Made first because the next three items name its ID as their parent; "Build" names none
        // and so stands beside the group.
        Group* group = addGroup(QStringLiteral("Phase"));
        Task* first = addTask(QStringLiteral("Dig"), group->uniqueID());
        // The dash lies outside ASCII, so the title also tests how text is encoded.
        Task* second = addTask(QStringLiteral("Pour – Fundament"), group->uniqueID());
        MileStone* done = addMileStone(QStringLiteral("Ready"), group->uniqueID());
        Task* after = addTask(QStringLiteral("Build"));
        // Formed once all five items are in place, since the numbering follows the structure of
        // the plan.
        project->formWBSStrings();
        Staff* anna = addPerson(QStringLiteral("Anna"), 80);
        anna->setEmails({QStringLiteral("anna@example.org")});
        anna->setPhoneNumbers({QStringLiteral("+49 30 1234")});
        // 42.5, like the 12.25, 99.5 and 40.0 below, is exact in binary, so rounding cannot make a
        // stored value differ.
        anna->setCostPerHour(42.5);
        anna->setColor(Color::fromBytes(200, 100, 50));
        Materials* cement = addMaterial(QStringLiteral("Cement"));
        cement->setCostToUse(12.25);
        first->addResourceWithID(anna->uniqueID());
        second->addResourceWithID(cement->uniqueID());
        // Each of the four link types occurs once. The negative value is the lead, eight times as
        // long as the 3600 lag, and the last link is made without one.
        link(first, second, Relation::SS, 3600);
        link(second, done, Relation::FS, -28800);
        link(done, after, Relation::FF, 1800);
        link(first, after, Relation::SF);
        first->setNotes(QStringLiteral("Careful"));
        project->setNotes(QStringLiteral("Plan notes"));
        project->setShowingResources({anna->uniqueID()});
        standard->addException(at(2024, 3, 8), at(2024, 3, 8, 23, 59, 59));
        ConflictArchiveData record;
        record.type = 2;
        record.uniqueID = 0;
        record.guilty = first->uniqueID();
        record.victom = second->uniqueID();
        record.conflictDescriptionForGuilty = QStringLiteral("Too early");
        // One value is a number and the other a text, so the archive has to keep the type of each.
        record.resolvesForGuilty = {{QStringLiteral("move"), 2}, {QStringLiteral("note"), QStringLiteral("later")}};
        project->storeConflict(ConflictProtocol::initWithFactoryObject(record));
        // The record above took ID 0, so the counter is set one past it.
        project->setConflictCurID(1);

        // Colours, costs and a whole completion through the stored values,
        // then the plan as a document would hold it.
        ProjectArchiveData data = project->archiveData();
        // The colours go to every entry, the completion, cost and constraint to one, which is
        // found by ID so that the order of the list does not matter.
        for (TaskArchiveData& item : data.tasks) {
            item.color = Color::fromBytes(10, 120, 240);
            // The fourth byte is given here and left out for the other colours, so it has to be
            // stored for the border to match.
            item.borderColor = Color::fromBytes(0, 0, 0, 128);
            if (item.uniqueID == first->uniqueID()) {
                item.comlited = 40.0;
                item.taskCost = 99.5;
                item.compliteColor = Color::fromBytes(0, 200, 0);
                item.constraintType = 2;
                item.constraintDate = tue(8);
            }
        }
        // The document now holds a project built from `data`, so the fixture's pointer is fetched
        // again. The item and resource pointers from above belong to the earlier project and are
        // not used past this point.
        Project::initWithFactoryObject(data, &document);
        project = document.project();
    }

    // Settings with every value away from its default.
    void changeSettings()
    {
        ProjectSettings* settings = document.projectSettings();
        settings->setHorisontalScale(41.5f);
        settings->setVerticalScaleIOS(20.0f);
        settings->setTimeMode(TimeMode::Month);
        settings->setPositon(QPointF(120.5, -30.25));
        settings->setCurrency(Currency::initWithISOcode(QStringLiteral("EUR")));
        settings->setEffortUnitConversion(3, 27000.0);
        settings->setDurationFormat(4, true);
        settings->setEffortFormat(0, true);
        settings->setLeftLabelInfo(3);
        settings->setRightLabelInfo(5);
        settings->setShowGroupBackground(true);
        // A local copy: the changes below reach the document through setPrintSettings.
        PrintSettings print = PrintSettings::initWithDefault();
        print.nsScalingFactor = 0.75;
        print.nsOrintation = PrintSettings::Landscape;
        print.nsTopMargin = 20;
        print.header.centers = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVPageNumberHeaderIdentifier)};
        // An empty slot has to come back empty, not filled from the defaults.
        print.footer.rights.clear();
        print.footer.lefts = {PrintSettingsHeader::Item::tags(PrintSettingsHeader::RVLastEditTimeHeaderIdentifier)};
        settings->setPrintSettings(print);
        CriticalPathsArchiveData on;
        on.enabled = true;
        on.slackLimit = 7200;
        settings->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &document));
    }

    // The project and settings of `document` through bytes into `target`.
    static void saveAndOpen(InMemoryDocument& source, InMemoryDocument& target, QStringList* issues = nullptr)
    {
        // Both byte arrays are made before `target` is touched, so nothing done to it can affect
        // what is saved.
        const QByteArray settingsBytes = DocumentArchive::archivedData(
            ProjectSettingsSerializingFactory::initWithSettings(*source.projectSettings(), &source));
        const QByteArray projectBytes = DocumentArchive::archivedData(
            ProjectSerializingFactory::initWithProject(*source.project(), &source));
        ArchiveRead<ProjectSettingsSerializingFactory> settings = DocumentArchive::unarchivedSettings(settingsBytes);
        // A failed assertion leaves this function but not the calling test, which goes on with
        // `target` as it is: untouched here, with new settings but no new project further down.
        ASSERT_TRUE(settings.ok()) << settings.error.toStdString();
        // Bytes carry no document, so the archive is told which one to build for before it makes
        // the settings; the project's archive is treated the same way.
        settings.archive->setDocument(&target);
        // The settings go in first, so the project is read into a document that already has them.
        target.setProjectSettings(settings.archive->deserializedSettings());
        ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(projectBytes);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        read.archive->setDocument(&target);
        // The result is just checked for null; no other line here hands the project to `target`,
        // so the call itself has to do it.
        ASSERT_NE(read.archive->deserializedProject(true), nullptr);
        // Replaces the caller's list, project issues first and settings issues after. If an
        // assertion above fails, the list stays as it was.
        if (issues)
            *issues = read.issues + settings.issues;
    }
};
