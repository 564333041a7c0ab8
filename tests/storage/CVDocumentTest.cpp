/*
 * Tests the life of a plan document on disk: creating, saving, opening, reverting and converting
 * it, and what remains when one of these fails. Most tests save a package below the fixture's
 * folder, change the open document or the files behind its back, and then compare the bytes on
 * disk and the project's archiveData with copies taken before. Failures are brought about through
 * settings for the whole process, namely PackageFolder's failure injection and BinaryPlistWriter's
 * limits, which must be lifted again before a normal save. Two tests use a child process, one for
 * folder permissions and one for a save that dies midway.
 */
#include "DocumentFixture.h"

#include "BinaryPlistReader.h"
#include "BinaryPlistWriter.h"
#include "CVDocumentController.h"
#include "CVZDocument.h"
#include "UnprivilegedChild.h"

#include <functional>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds nothing to DocumentTest; it names the suite for the tests of CVDocument.
class CVDocumentTest : public DocumentTest {};

TEST_F(CVDocumentTest, ANewDocumentHoldsProjectAndSettingsAndItsFirstSaveWritesOnlyThem)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    // Both members are listed before anything was saved, so a new document is complete without a
    // file.
    EXPECT_EQ(document->documentFileWrapper().keys(),
              (QStringList{CVDocument::ProjectMember, CVDocument::SettingsMember}));
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_NE(document->project(), nullptr);
    EXPECT_FALSE(document->project()->items().empty());

    QString error;
    // save never picks a place by itself: without a file it fails with a message, and the caller
    // has to turn to saveAs.
    EXPECT_FALSE(document->save(&error)) << "an untitled document has no file to save to";
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    EXPECT_EQ(document->displayName(), QStringLiteral("Plan"));
    // The first saveAs also gives the project its title, taken from the file name without the
    // extension.
    EXPECT_EQ(document->project()->title(), QStringLiteral("Plan"));
    // Comparing the complete list shows that nothing else is in the package, such as an empty
    // preview or attachment.
    EXPECT_EQ(filesUnder(path(QStringLiteral("Plan.cvpx"))),
              (QStringList{CVDocument::ProjectMember, CVDocument::SettingsMember}));
    // No empty folders are written.
    EXPECT_EQ(QDir(path(QStringLiteral("Plan.cvpx"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
}

TEST_F(CVDocumentTest, ASavedPlanOpensAsItWasSavedAndKeepsItsAttachments)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document, 5);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    // Written straight to disk after the save, so the first document knows nothing of it. The
    // document opened next has to pick it up and carry it through its own save.
    writeFile(file + QStringLiteral("/Attachments/notes.txt"), "kept");
    QDir().mkpath(file + QStringLiteral("/Other"));

    std::unique_ptr<CVDocument> opened = CVDocument::open(file, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_TRUE(opened->readIssues().isEmpty()) << opened->readIssues().join(u'\n').toStdString();
    // archiveData compares the plan as it would be stored, which covers more than single tasks or
    // titles.
    EXPECT_EQ(opened->project()->archiveData(), document->project()->archiveData());
    EXPECT_EQ(opened->fileURL(), QFileInfo(file).absoluteFilePath());
    EXPECT_FALSE(opened->isDocumentEdited());

    // A real change is needed here, so that the following save has something to write and the
    // edited state can be seen to rise and fall.
    firstTask(*opened)->duration(3 * 28800.0);
    EXPECT_TRUE(opened->isDocumentEdited());
    ASSERT_TRUE(opened->save(&error)) << error.toStdString();
    EXPECT_FALSE(opened->isDocumentEdited());
    // Foreign files survive a save because the document took them in on opening; dropping them
    // there would lose the user's attachments here.
    EXPECT_EQ(readFile(file + QStringLiteral("/Attachments/notes.txt")), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("/Other"))) << "an empty folder goes at the next save";
    std::unique_ptr<CVDocument> again = CVDocument::open(file, &error);
    ASSERT_NE(again, nullptr) << error.toStdString();
    EXPECT_EQ(again->project()->archiveData(), opened->project()->archiveData());
}

// An open or saved document keeps no copy of its project's bytes, and every
// way its package is written out (save, save as, save to, zipped) still
// holds the whole plan, byte for byte as the file it came from.
TEST_F(CVDocumentTest, AnOpenDocumentHoldsNoCopyOfItsProjectBytesAndWritesThemWhole)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document, 5);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    // The member keeps its place in the wrapper but its contents are empty. Code that needs the
    // bytes must ask fileWrapper for them and not read them from here.
    EXPECT_TRUE(document->documentFileWrapper().value(CVDocument::ProjectMember).contents.isEmpty());
    const QByteArray written = readFile(file + QStringLiteral("/Project.cbin"));
    // Rules out that the comparisons below match one empty result with another.
    ASSERT_FALSE(written.isEmpty());

    std::unique_ptr<CVDocument> opened = CVDocument::open(file, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_TRUE(opened->documentFileWrapper().value(CVDocument::ProjectMember).contents.isEmpty());
    // The order of the entries matters: "save as" moves the document to a new file, and "save",
    // which comes last, then writes to that file and ignores the path it is given.
    const struct {
        const char* name;
        std::function<bool(CVDocument&, const QString&)> write;
    } ways[] = {
        {"save as", [&](CVDocument& d, const QString& to) { return d.saveAs(to, &error); }},
        {"save to", [&](CVDocument& d, const QString& to) { return d.saveTo(to, &error); }},
        {"save", [&](CVDocument& d, const QString&) { return d.save(&error); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The file name comes from the entry's name without spaces, so "save as" writes
        // saveas.cvpx.
        const QString to = path(QStringLiteral("%1.cvpx").arg(QString::fromLatin1(way.name).remove(u' ')));
        ASSERT_TRUE(way.write(*opened, to)) << error.toStdString();
        // The name is a plain char pointer, and == on it would compare addresses; the string_view
        // makes it a comparison of text.
        const QString target = std::string_view(way.name) == "save" ? opened->fileURL() : to;
        EXPECT_EQ(readFile(target + QStringLiteral("/Project.cbin")), written);
        // Unlike documentFileWrapper, fileWrapper builds the package in full, with the project's
        // bytes archived anew. They must match the first file exactly, so archiving an unchanged
        // plan has to give the same bytes each time.
        EXPECT_EQ(opened->fileWrapper(&error).value().value(CVDocument::ProjectMember).contents, written);
    }
    // Reverted from its file, it reads the plan whole again.
    firstTask(*opened)->duration(3 * 28800.0);
    // Since the document holds no bytes of its own, revert must read them from the file, which by
    // now is the one made by "save as".
    ASSERT_TRUE(opened->revert(&error)) << error.toStdString();
    EXPECT_EQ(opened->project()->archiveData(), document->project()->archiveData());
    EXPECT_TRUE(opened->documentFileWrapper().value(CVDocument::ProjectMember).contents.isEmpty());
}

// A plan grown past what its file can hold, or past the memory left to
// write it in, is not saved, by any way of writing it: the save fails and
// says why, the file on disk stays as it was (and no new one is made), and
// the document stays edited. Once the plan fits again it is saved whole.
TEST_F(CVDocumentTest, APlanPastTheFilesLimitsIsNotSavedAndTheFileOnDiskStaysAsItWas)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document, 3);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    const QByteArray project = readFile(file + QStringLiteral("/Project.cbin"));
    const QByteArray settings = readFile(file + QStringLiteral("/Settings.cbin"));
    // Opened just to learn how many objects the saved project has; that number becomes the limit
    // in the first case.
    const std::optional<BinaryPlistReader> saved = BinaryPlistReader::open(project, 1'000'000, &error);
    ASSERT_TRUE(saved) << error.toStdString();
    // The saved plan is as large as a file may be; a few more items are not.
    addPlan(*document, 4);
    // The edited state must be set before the failing saves, or the later check that they leave it
    // set would prove nothing.
    ASSERT_TRUE(document->isDocumentEdited());
    // The default limits, used to keep the other values wide open while a case narrows one of
    // them.
    const BinaryPlistWriter::Limits unlimited;
    // Each case narrows one limit to what the saved plan measured: its number of objects, or its
    // size in bytes as the memory allowed. The plan has grown by further items since, so it no
    // longer fits either of them.
    const struct {
        const char* name;
        BinaryPlistWriter::Limits limits;
        QString says;
    } limitCases[] = {
        {"past the objects a file refers to",
         {saved->objectCount(), unlimited.bytes, unlimited.memory},
         QStringLiteral("more than a file of its kind can refer to")},
        {"past the memory left",
         {unlimited.objects, unlimited.bytes, static_cast<quint64>(project.size())},
         QStringLiteral("not enough memory")},
    };
    // The target is the new file that must not appear after a failure. It is empty for "save",
    // which writes to the existing package and is covered by the comparison of its bytes.
    const struct {
        const char* name;
        std::function<bool(QString*)> write;
        QString target;
    } ways[] = {
        {"save", [&](QString* e) { return document->save(e); }, QString()},
        {"save as", [&](QString* e) { return document->saveAs(path(QStringLiteral("Other.cvpx")), e); },
         path(QStringLiteral("Other.cvpx"))},
        {"save to", [&](QString* e) { return document->saveTo(path(QStringLiteral("Copy.cvpx")), e); },
         path(QStringLiteral("Copy.cvpx"))},
        {"zipped",
         [&](QString* e) { return CVZDocument::save_CVPZ_Format(*document, path(QStringLiteral("Plan.cvpz")), e); },
         path(QStringLiteral("Plan.cvpz"))},
    };
    for (const auto& limit : limitCases) {
        SCOPED_TRACE(limit.name);
        // The limits need a named object that lives for the whole round. A temporary would be gone
        // at the end of its own statement, before the first save.
        const BinaryPlistWriter::LimitsForTesting limits(limit.limits);
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            error.clear();
            EXPECT_FALSE(way.write(&error));
            EXPECT_TRUE(error.contains(QStringLiteral("cannot be written"))) << error.toStdString();
            // The general part of the message is the same in both cases; this part must give the
            // reason, so that a user can tell a plan that is too large from a lack of memory.
            EXPECT_TRUE(error.contains(limit.says)) << error.toStdString();
            // Both members are compared, because a save that failed at the project might still
            // have replaced the settings.
            EXPECT_EQ(readFile(file + QStringLiteral("/Project.cbin")), project);
            EXPECT_EQ(readFile(file + QStringLiteral("/Settings.cbin")), settings);
            if (!way.target.isEmpty())
                EXPECT_FALSE(QFileInfo::exists(way.target));
            EXPECT_TRUE(document->isDocumentEdited());
            // A failed "save as" must not adopt the new place, or the next save would go to a file
            // that does not exist.
            EXPECT_EQ(document->fileURL(), QFileInfo(file).absoluteFilePath());
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
        }
    }
    {
        // Without the limits the grown plan is saved whole.
        const BinaryPlistWriter::LimitsForTesting real(BinaryPlistWriter::Limits{});
        // The same document, still edited after eight refused attempts, can be saved without being
        // reopened: the failures have not harmed its state.
        ASSERT_TRUE(document->save(&error)) << error.toStdString();
    }
    EXPECT_FALSE(document->isDocumentEdited());
    std::unique_ptr<CVDocument> opened = CVDocument::open(file, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(opened->project()->archiveData(), document->project()->archiveData());
}

TEST_F(CVDocumentTest, OpeningRefusesWhatIsNoReadablePackageAndNamesTheFile)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    QString error;
    const QString good = path(QStringLiteral("Good.cvpx"));
    ASSERT_TRUE(document->saveTo(good, &error)) << error.toStdString();
    // Valid settings are put into several of the broken packages, so that the project is the part
    // at fault there.
    const QByteArray settings = readFile(good + QStringLiteral("/Settings.cbin"));

    // A way to build a broken package and the name that the error must mention. make receives the
    // full path and may leave it without a file.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* named;
    };
    // When there is no usable package at all, the error names the package; when one member is
    // missing or unreadable, it names that member. This tells the user whether to look for another
    // file or at a damaged part.
    const std::vector<Case> cases = {
        {"Missing.cvpx", [](const QString&) {}, "Missing.cvpx"},
        {"Plain.cvpx", [](const QString& p) { writeFile(p, "not a folder"); }, "Plain.cvpx"},
        {"Empty.cvpx", [](const QString& p) { QDir().mkpath(p); }, "Empty.cvpx"},
        {"NoProject.cvpx", [&](const QString& p) { writeFile(p + "/Settings.cbin", settings); }, "Project.cbin"},
        {"Garbage.cvpx",
         [&](const QString& p) {
             writeFile(p + "/Project.cbin", QByteArray(500, '\x7f'));
             writeFile(p + "/Settings.cbin", settings);
         },
         "Project.cbin"},
        {"WrongRoot.cvpx",
         [&](const QString& p) {
             // The settings are a well-formed file, so reading succeeds and the refusal has to
             // come from the wrong kind of root in the project's place.
             writeFile(p + "/Project.cbin", settings);
             writeFile(p + "/Settings.cbin", settings);
         },
         "Project.cbin"},
        {"BadSettings.cvpx",
         [&](const QString& p) {
             // With a good project the error must fall on the settings. Their text begins with the
             // header of a binary property list, so a check of the header alone would let it pass.
             writeFile(p + "/Project.cbin", readFile(good + "/Project.cbin"));
             writeFile(p + "/Settings.cbin", "bplist00garbage");
         },
         "Settings.cbin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(QString::fromLatin1(c.name));
        c.make(p);
        error.clear();
        // open reports failure with a null pointer, so the message is the caller's one source for
        // the reason.
        EXPECT_EQ(CVDocument::open(p, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
    }

    // Only missing settings are made from defaults.
    const QString noSettings = path(QStringLiteral("NoSettings.cvpx"));
    // The same package as in the case of damaged settings, but without the file. Damaged settings
    // are refused, since making new ones would discard the user's without a word.
    writeFile(noSettings + QStringLiteral("/Project.cbin"), readFile(good + QStringLiteral("/Project.cbin")));
    std::unique_ptr<CVDocument> opened = CVDocument::open(noSettings, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    // The defaults are part of the open document straight away, so its next save can write them.
    EXPECT_TRUE(opened->documentFileWrapper().contains(CVDocument::SettingsMember));
    EXPECT_EQ(opened->project()->archiveData().tasks, document->project()->archiveData().tasks);
}

TEST_F(CVDocumentTest, AFailedSaveIsReportedAndLeavesThePreviousPackageAsItWas)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    const QByteArray savedProject = readFile(file + QStringLiteral("/Project.cbin"));
    const ProjectArchiveData saved = document->project()->archiveData();

    // failAt is the member at which the save breaks off, given relative to the package; reason is
    // the text that must turn up in the error.
    struct Case {
        const char* name;
        QString failAt;
        QString reason;
    };
    // The save stops after the project was written (half-way) or at once.
    const std::vector<Case> cases = {
        {"full disk half-way", CVDocument::SettingsMember, QStringLiteral("No space left on device")},
        {"failing first write", CVDocument::ProjectMember, QStringLiteral("Input/output error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round lengthens the task once more, so the plan in memory differs from the saved
        // one in both, and the last save has something new to write.
        firstTask(*document)->duration(firstTask(*document)->duration() + 28800.0);
        // The hook is asked with the relative path of a file to be written: an empty string lets
        // the write go on, a text makes it fail with that reason.
        PackageFolder::setFailureInjection(
            [&](const QString& relative) { return relative == c.failAt ? c.reason : QString(); });
        error.clear();
        EXPECT_FALSE(document->save(&error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.failAt)) << error.toStdString();
        EXPECT_TRUE(document->isDocumentEdited());
        // The hook refers to this round's case, so it must be gone before the round ends. The
        // checks above are therefore EXPECTs, which do not leave the test early with the hook
        // still set. The empty function switches it off.
        PackageFolder::setFailureInjection({});
        EXPECT_EQ(readFile(file + QStringLiteral("/Project.cbin")), savedProject);
        std::unique_ptr<CVDocument> old = CVDocument::open(file, &error);
        ASSERT_NE(old, nullptr) << error.toStdString();
        // Opening the package shows more than equal bytes: project and settings still belong
        // together and can be read.
        EXPECT_EQ(old->project()->archiveData(), saved);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    }
    // With the hook removed, the same document saves normally; the failed attempts have left
    // nothing that stands in its way.
    ASSERT_TRUE(document->save(&error)) << error.toStdString();
    EXPECT_NE(readFile(file + QStringLiteral("/Project.cbin")), savedProject);
}

TEST_F(CVDocumentTest, SavingWhereNoPackageCanBeIsRefusedAndChangesNothing)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    QString error;
    const QString plainFile = path(QStringLiteral("file.txt"));
    writeFile(plainFile, "mine");
    // A file where a folder is expected, on either side of the name.
    EXPECT_FALSE(document->saveAs(plainFile + QStringLiteral("/Plan.cvpx"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // The name exists, but as a plain file of the user's. saveAs must refuse it and not put a
    // package folder in its place.
    EXPECT_FALSE(document->saveAs(plainFile, &error));
    EXPECT_TRUE(error.contains(plainFile)) << error.toStdString();
    EXPECT_EQ(readFile(plainFile), QByteArray("mine"));
    // After the failures the document is still untitled, so a later save asks for a place again.
    EXPECT_TRUE(document->fileURL().isEmpty());
}

// Run as a user whom the folder's permissions bind (the superuser's child
// becomes "nobody"), so that the folder really refuses the new package.
TEST_F(CVDocumentTest, SavingIntoAReadOnlyFolderIsReportedAndKeepsThePreviousPackage)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    const QString locked = path(QStringLiteral("locked"));
    const QString file = locked + QStringLiteral("/Plan.cvpx");
    ASSERT_TRUE(QDir().mkpath(locked));
    // When the tests run as the superuser, the child needs a folder that belongs to the user it
    // becomes. Where that is not possible the test says nothing about permissions and is skipped.
    if (!UnprivilegedChild::handOver(locked))
        GTEST_SKIP() << "the superuser cannot give the folder to the user nobody here";

    // The checks are gathered as text and returned, since a failed expectation inside a child
    // process would not be counted by the test running here. An empty string means that everything
    // held.
    const UnprivilegedChild::Outcome outcome = UnprivilegedChild::run([&]() -> QString {
        QStringList failures;
        QString error;
        // The folder takes a package while it is writable: what follows
        // fails for the lock alone.
        if (!document->saveAs(file, &error))
            return QStringLiteral("the first save failed: ") + error;
        const ProjectArchiveData saved = document->project()->archiveData();
        // Without the write permission no entry can be added, removed or renamed in the folder.
        // Reading and entering it stay allowed, so the old package can still be opened.
        if (!QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            return QStringLiteral("the folder could not be locked");
        firstTask(*document)->duration(9 * 28800.0);

        error.clear();
        if (document->save(&error))
            failures << QStringLiteral("save into the read-only folder succeeded");
        else if (!error.contains(locked))
            failures << QStringLiteral("the save's error does not name the folder: ") + error;
        // Clearing the edited state here would let the user close the document and lose the
        // change.
        if (!document->isDocumentEdited())
            failures << QStringLiteral("the failed save marked the document as saved");

        error.clear();
        if (document->saveAs(locked + QStringLiteral("/Other.cvpx"), &error))
            failures << QStringLiteral("save as into the read-only folder succeeded");
        else if (!error.contains(locked))
            failures << QStringLiteral("the save as's error does not name the folder: ") + error;
        // saveAs must take over the new path after it has succeeded, not before.
        if (document->fileURL() != file)
            failures << QStringLiteral("the failed save as moved the document to ") + document->fileURL();

        // Opened while the folder is still locked: reading the old package must not need to write
        // beside it.
        std::unique_ptr<CVDocument> old = CVDocument::open(file, &error);
        if (!old)
            failures << QStringLiteral("the previous package no longer opens: ") + error;
        else if (!(old->project()->archiveData() == saved))
            failures << QStringLiteral("the previous package changed");
        return failures.join(u'\n');
    });
    // Restored before either way out of the test, because the files inside cannot be removed
    // without the write permission.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A child that could not be run is a reason to skip, not a failure of the save.
    if (!outcome.notRun.isEmpty())
        GTEST_SKIP() << outcome.notRun.toStdString();
    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    // Nothing half-written is left beside the package.
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Plan.cvpx")});
}

// The saving process dies between two files of the new package.
TEST_F(CVDocumentTest, ASaveKilledHalfWayLeavesTheOldPackageReadable)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    const ProjectArchiveData saved = document->project()->archiveData();
    firstTask(*document)->duration(9 * 28800.0);

    // The child gets its own copy of the document and of the hook. Its save changes nothing in
    // this process but works on the same files on disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Here the hook serves as a signal: it is asked for the settings after the project was
        // written, which is the middle of the save. _exit ends the process at once, without
        // destructors or exit handlers, so nothing can tidy up, as with a killed program.
        PackageFolder::setFailureInjection([](const QString& relative) {
            if (relative == CVDocument::SettingsMember)
                ::_exit(9);
            return QString();
        });
        QString ignored;
        // Returns only if the hook never ended the process. The exit code is then 0, not 9, and
        // the child still leaves here and does not run on into the remaining tests.
        document->save(&ignored);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself, so this comes first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the save was to die half-way";
    std::unique_ptr<CVDocument> old = CVDocument::open(file, &error);
    ASSERT_NE(old, nullptr) << error.toStdString();
    EXPECT_EQ(old->project()->archiveData(), saved);
    // The next save clears away what the killed one left.
    ASSERT_TRUE(document->save(&error)) << error.toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    std::unique_ptr<CVDocument> fresh = CVDocument::open(file, &error);
    ASSERT_NE(fresh, nullptr) << error.toStdString();
    EXPECT_EQ(fresh->project()->archiveData(), document->project()->archiveData());
}

// A package reached through a symbolic link: the save puts the new package
// in the link's place and removes only the link, never what it points to;
// the same for a link left where a killed save's folder would be.
TEST_F(CVDocumentTest, SavingThroughALinkSavesWhereItPointsAndKeepsTheLink)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    // The package lies in a folder of its own, so the working files of a save show whether it
    // works beside the link or beside the package.
    const QString real = path(QStringLiteral("Real/Plan.cvpx"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Real"))));
    ASSERT_TRUE(document->saveAs(real, &error)) << error.toStdString();
    const QByteArray savedProject = readFile(real + QStringLiteral("/Project.cbin"));
    const QString linked = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(QFile::link(real, linked));
    writeFile(path(QStringLiteral("Kept/mine.txt")), "mine");
    // The link carries the kind of name that the save clears away as left over. Removing it must
    // not follow it, or the folder "Kept" and the user's file in it would go too.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Kept")), path(QStringLiteral("Real/.Plan.cvpx.saving-0badc0de"))));

    std::unique_ptr<CVDocument> throughLink = CVDocument::open(linked, &error);
    ASSERT_NE(throughLink, nullptr) << error.toStdString();
    firstTask(*throughLink)->duration(firstTask(*throughLink)->duration() + 28800.0);
    ASSERT_TRUE(throughLink->save(&error)) << error.toStdString();

    // The link survives and the package behind it has changed, so the save worked on the place the
    // link points to. Replacing the link instead would leave two plans that drift apart.
    EXPECT_TRUE(QFileInfo(linked).isSymLink()) << "the save replaced the link";
    EXPECT_NE(readFile(real + QStringLiteral("/Project.cbin")), savedProject) << "the save did not reach the package";
    EXPECT_EQ(readFile(path(QStringLiteral("Kept/mine.txt"))), QByteArray("mine"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    // The names begin with a dot, so they are found only with the Hidden filter.
    EXPECT_TRUE(QDir(path(QStringLiteral("Real"))).entryList({QStringLiteral(".*saving*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // Opening by the link once more checks the whole way: it still leads to a package, and that
    // package holds the new plan.
    std::unique_ptr<CVDocument> reopened = CVDocument::open(linked, &error);
    ASSERT_NE(reopened, nullptr) << error.toStdString();
    EXPECT_EQ(reopened->project()->archiveData(), throughLink->project()->archiveData());
}

TEST_F(CVDocumentTest, RevertDropsChangesAndADamagedFileIsNeverSavedOver)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    const ProjectArchiveData saved = document->project()->archiveData();
    // Changes the plan without saving, so that there is something for revert to drop.
    firstTask(*document)->duration(5 * 28800.0);
    ASSERT_TRUE(document->revert(&error)) << error.toStdString();
    EXPECT_EQ(document->project()->archiveData(), saved);
    EXPECT_FALSE(document->isDocumentEdited());

    writeFile(file + QStringLiteral("/Project.cbin"), "damaged");
    // revert has to read the file completely before it gives up the plan in memory; otherwise a
    // damaged file would cost the user the one good copy left.
    EXPECT_FALSE(document->revert(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Project.cbin"))) << error.toStdString();
    EXPECT_EQ(document->project()->archiveData(), saved) << "the open document is untouched";
    // Saving in place is refused too, and the damaged bytes stay as they are, so something may
    // still be recovered from them.
    EXPECT_FALSE(document->save(&error));
    EXPECT_EQ(readFile(file + QStringLiteral("/Project.cbin")), QByteArray("damaged"));
    // The way out for the user: the plan in memory is whole and can be saved under another name,
    // where it opens again.
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Rescued.cvpx")), &error)) << error.toStdString();
    EXPECT_NE(CVDocument::open(path(QStringLiteral("Rescued.cvpx")), &error), nullptr);
}

TEST_F(CVDocumentTest, ADocumentOfTheOlderKindOpensAsANewEditedDocumentOfTheSameName)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    // The extension is written in capitals, so this also checks that the older kind is recognized
    // whatever the case of its letters.
    const QString old = path(QStringLiteral("Old Plan.CVP"));
    ASSERT_TRUE(document->saveTo(old, &error)) << error.toStdString();
    const QByteArray oldBytes = readFile(old + QStringLiteral("/Project.cbin"));

    std::unique_ptr<CVDocument> converted = CVDocument::open(old, &error);
    ASSERT_NE(converted, nullptr) << error.toStdString();
    // Without a file the converted document cannot write into the old package by mistake. Its name
    // is kept for display and for the place to save.
    EXPECT_TRUE(converted->fileURL().isEmpty());
    EXPECT_EQ(converted->fileType(), CVDocument::mainTypeID());
    EXPECT_EQ(converted->displayName(), QStringLiteral("Old Plan"));
    // Edited from the start, as the plan does not exist in the new kind of file yet; closing it
    // unsaved would lose the conversion.
    EXPECT_TRUE(converted->isDocumentEdited());
    EXPECT_EQ(converted->project()->archiveData().tasks, document->project()->archiveData().tasks);
    EXPECT_FALSE(converted->save(&error)) << "it asks for a place rather than writing the old file";
    ASSERT_TRUE(converted->saveAs(path(QStringLiteral("Old Plan.cvpx")), &error)) << error.toStdString();
    // Checked after the new file was written, so neither opening nor saving has touched the old
    // package.
    EXPECT_EQ(readFile(old + QStringLiteral("/Project.cbin")), oldBytes);
}

TEST_F(CVDocumentTest, EveryModelChangeMarksTheDocumentEdited)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    // A title edit takes no undo step of its own, yet changes the plan.
    firstTask(*document)->title(QStringLiteral("Renamed"));
    EXPECT_TRUE(document->isDocumentEdited());
    // Clears the edited state again, so that the next change is tested on its own.
    ASSERT_TRUE(document->save(&error));
    // While this is set the history records no step, as the message below says. The edited state
    // must not hang on the undo history, or such a change could be lost on closing.
    document->project()->setBlockSaveBoffer(true);
    firstTask(*document)->duration(7 * 28800.0);
    document->project()->setBlockSaveBoffer(false);
    EXPECT_TRUE(document->isDocumentEdited()) << "also when the history records no step";
}

TEST_F(CVDocumentTest, ThePreviewImageIsStoredInThePackage)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    // The length is passed along with the bytes: four escaped ones and the five of " jpeg" make
    // nine. The space also ends the last escape.
    document->addPreviewImage(QByteArray("\xff\xd8\xff\xe0 jpeg", 9));
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error));
    // The picture goes into a subfolder, which the save has to create.
    EXPECT_EQ(readFile(path(QStringLiteral("Plan.cvpx/QuickLook/Preview.jpg"))), QByteArray("\xff\xd8\xff\xe0 jpeg", 9));
}

TEST_F(CVDocumentTest, APreviewIsWrittenAloneOnlyIntoAPackageThatHoldsWhatTheDocumentShows)
{
    const QByteArray jpeg("\xff\xd8\xff\xe0 picture", 13);
    const QString preview = QStringLiteral("/QuickLook/Preview.jpg");
    QString error;

    // Saved and unchanged: only the picture is written, the plan stays as it was on disk.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    const QString file = path(QStringLiteral("Plan.cvpx"));
    ASSERT_TRUE(document->saveAs(file, &error)) << error.toStdString();
    const QByteArray project = readFile(file + QStringLiteral("/Project.cbin"));
    // Memory and disk now differ, but clearing the change count makes the document pass as saved.
    // If writing the preview also wrote the plan, the new title would reach Project.cbin and the
    // comparison below would fail.
    firstTask(*document)->title(QStringLiteral("Changed in memory only"));
    document->updateChangeCount(CVDocument::NSChangeCleared);
    document->addPreviewImage(jpeg);
    ASSERT_TRUE(document->writePreviewImage(&error)) << error.toStdString();
    EXPECT_EQ(readFile(file + preview), jpeg);
    EXPECT_EQ(readFile(file + QStringLiteral("/Project.cbin")), project);
    // A second picture replaces the first.
    document->addPreviewImage(QByteArray("\xff\xd8 second", 9));
    ASSERT_TRUE(document->writePreviewImage(&error));
    EXPECT_EQ(readFile(file + preview), QByteArray("\xff\xd8 second", 9));

    // Changed since the save: the package keeps the picture of what it holds.
    QFile::remove(file + preview);
    firstTask(*document)->title(QStringLiteral("Edited"));
    ASSERT_TRUE(document->isDocumentEdited());
    document->addPreviewImage(jpeg);
    // Success with nothing written: leaving the preview out is no error, so a caller need not
    // report it. The next full save can bring plan and picture together.
    EXPECT_TRUE(document->writePreviewImage(&error));
    EXPECT_FALSE(QFileInfo::exists(file + preview));

    // Untitled: there is no package to write into.
    std::unique_ptr<CVDocument> untitled = CVDocument::newDocument();
    untitled->addPreviewImage(jpeg);
    EXPECT_TRUE(untitled->writePreviewImage(&error));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("QuickLook"))));

    // The package was removed behind the document's back: nothing is made in its place.
    std::unique_ptr<CVDocument> gone = CVDocument::newDocument();
    const QString goneFile = path(QStringLiteral("Gone.cvpx"));
    ASSERT_TRUE(gone->saveAs(goneFile, &error));
    ASSERT_TRUE(QDir(goneFile).removeRecursively());
    gone->addPreviewImage(jpeg);
    // Writing the picture must not create the folders on its way, or a package would arise that
    // holds a preview and no plan.
    EXPECT_TRUE(gone->writePreviewImage(&error));
    EXPECT_FALSE(QFileInfo::exists(goneFile));
}

TEST(DocumentClassTest, TheFilesOwnExtensionChoosesTheDocumentClassInAnyCase)
{
    using C = CVDocumentController::DocumentClass;
    // The class depends on the extension alone, in any mix of capitals, and a folder before the
    // name makes no difference. An unknown or missing extension is not refused here but falls to
    // CVDocument, as "noextension" shows.
    const std::vector<std::pair<QString, C>> cases = {
        {QStringLiteral("a.xml"), C::XMLProjectDocument}, {QStringLiteral("a.XML"), C::XMLProjectDocument},
        {QStringLiteral("a.cvpz"), C::CVZDocument},       {QStringLiteral("/x/y.CvPz"), C::CVZDocument},
        {QStringLiteral("a.cvpx"), C::CVDocument},        {QStringLiteral("a.cvp"), C::CVDocument},
        {QStringLiteral("a.CVPX"), C::CVDocument},        {QStringLiteral("noextension"), C::CVDocument},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(CVDocumentController::documentClassForPath(file), expected);
    }
    // The file opened before has no say.
    CVDocumentController::documentClassForPath(QStringLiteral("a.cvpz"));
    // The call before asked for another class; if the choice were remembered between calls, this
    // one would give CVZDocument.
    EXPECT_EQ(CVDocumentController::documentClassForPath(QStringLiteral("b.cvpx")), C::CVDocument);
    EXPECT_EQ(CVDocumentController::documentClassForNewDocument(), C::CVDocument);
}

} // namespace
