/*
 * Tests the naming, storing and reading back of baselines and the handling of plan templates. The
 * name functions are checked with tables of input and result, while the other tests work on real
 * packages in the fixture's folder, which path() addresses. Baselines go as archived project bytes
 * through WorkWithFileSystem into a CVDocument and are read again after it was saved and reopened.
 * Templates go through TemplateManager, which holds its state in a folder, so a second manager on
 * the same folder shows what a later start would find. Within a test the order of calls matters,
 * because later names are counted up from those already taken.
 */
#include "DateHelper.h"
#include "DocumentFixture.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "TemplateManager.h"
#include "WorkWithFileSystem.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The two functions count in different forms: a baseline's number stands in parentheses, a file's
// number stands bare after a space. Neither looks at what exists; they turn one name into the next
// one, and a caller repeats that until a name is free.
TEST(WorkWithFileSystemTest, NextNamesCountUp)
{
    // A number counts when it is above zero and stands in a full pair of parentheses at the end:
    // "Baseline (9)" goes to "Baseline (10)". "()", "(0)" and a lone ")" are taken as ordinary
    // text, so " (1)" is appended to the whole name. Text before the parentheses is not needed, as
    // "(7)" shows.
    const std::vector<std::pair<QString, QString>> baselines = {
        {QStringLiteral("Baseline"), QStringLiteral("Baseline (1)")},
        {QStringLiteral("Baseline (1)"), QStringLiteral("Baseline (2)")},
        {QStringLiteral("Baseline (9)"), QStringLiteral("Baseline (10)")},
        {QStringLiteral("Baseline ()"), QStringLiteral("Baseline () (1)")},
        {QStringLiteral("Baseline (0)"), QStringLiteral("Baseline (0) (1)")},
        {QStringLiteral("(7)"), QStringLiteral("(8)")},
        {QStringLiteral("12)"), QStringLiteral("12) (1)")},
    };
    for (const auto& [name, next] : baselines) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(WorkWithFileSystem::newNameToBaseLine(name), next);
    }
    // A trailing number counts even without a space before it, and the result then gets one:
    // "Plan7" becomes "Plan 8". A name made of digits alone is text, so "123" becomes "123 1" and
    // not "124". Zero is no counter either, and an empty name yields " 1" with its leading space.
    const std::vector<std::pair<QString, QString>> files = {
        {QStringLiteral("Plan"), QStringLiteral("Plan 1")},   {QStringLiteral("Plan 1"), QStringLiteral("Plan 2")},
        {QStringLiteral("Plan7"), QStringLiteral("Plan 8")},  {QStringLiteral("123"), QStringLiteral("123 1")},
        {QStringLiteral(""), QStringLiteral(" 1")},           {QStringLiteral("Plan 0"), QStringLiteral("Plan 0 1")},
        {QStringLiteral("Plan 99"), QStringLiteral("Plan 100")},
    };
    for (const auto& [name, next] : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(WorkWithFileSystem::newNameToFile(name), next);
    }
}

TEST(WorkWithFileSystemTest, NamesThatCannotBeFileNamesAreRefused)
{
    // This is the longest base name that still fits. The limit covers the name, the dot and the
    // extension together, so it shifts with the extension passed in.
    const QString longest = QString(250, QLatin1Char('a'));
    // Length is measured in UTF-8 bytes, not in characters: 128 times U+00FC is short as text but
    // takes two bytes each. A single dot inside a name passes, while a leading dot or two dots in
    // a row are refused, even in "a..b". Control characters are refused wherever they stand, with
    // NUL and 0x7f among them, but a dash or an umlaut is fine.
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("Plan"), true},
        {QStringLiteral("Plan (2) – Überblick"), true},
        {QStringLiteral("a.b"), true},
        {longest, true}, // 250 + ".cbin" = 255 bytes
        {longest + QLatin1Char('a'), false},
        {QString(128, QChar(0x00fc)), false}, // 256 bytes in UTF-8
        {QString(), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../up"), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {QStringLiteral("line\nbreak"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("del\x7f"), false},
    };
    for (const auto& [name, safe] : cases) {
        SCOPED_TRACE(name.toStdString());
        // The streamed text is evaluated only when the expectation fails, so fileNameProblem
        // explains a wrong result and takes no part in deciding it.
        EXPECT_EQ(WorkWithFileSystem::isSafeFileName(name, QStringLiteral("cbin")), safe)
            << WorkWithFileSystem::fileNameProblem(name, QStringLiteral("cbin")).toStdString();
    }
}

// Adds nothing to the fixture; the class name gives these tests a suite of their own.
class BaselineTest : public DocumentTest {};

TEST_F(BaselineTest, BaselinesAreStoredUnderUniqueNamesListedOldestFirstAndReadBackAfterSaving)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    // A baseline is a complete archived project, not a difference to the current plan. That is why
    // the bytes can be read back further down with unarchivedProject and compared by their number
    // of tasks.
    const QByteArray plan =
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document->project(), document.get()));
    QString error;
    // Saving first clears the edited state, so the check after the first saveBaseline shows that
    // storing a baseline alone marks the document edited.
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error));
    EXPECT_TRUE(WorkWithFileSystem::baselinesWithDocument(*document).isEmpty());

    // The returned name is the one really used, which may differ from the one asked for. "Zeta"
    // goes in before "Alpha" so that the order of storing and the alphabetical order differ.
    EXPECT_EQ(WorkWithFileSystem::saveBaseline(QStringLiteral("Zeta"), *document, plan), QStringLiteral("Zeta"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(WorkWithFileSystem::saveBaseline(QStringLiteral("Alpha"), *document, plan), QStringLiteral("Alpha"));
    // A taken name is counted up and nothing is overwritten. The second "Zeta" becomes "Zeta (1)";
    // the third finds both taken and moves on to "Zeta (2)".
    EXPECT_EQ(WorkWithFileSystem::saveBaseline(QStringLiteral("Zeta"), *document, plan), QStringLiteral("Zeta (1)"));
    EXPECT_EQ(WorkWithFileSystem::saveBaseline(QStringLiteral("Zeta"), *document, plan), QStringLiteral("Zeta (2)"));
    // Unsafe names store nothing.
    for (const QString& bad : {QStringLiteral("../Project"), QStringLiteral(".x"), QStringLiteral("a/b")})
        EXPECT_FALSE(WorkWithFileSystem::saveBaseline(bad, *document, plan).has_value()) << bad.toStdString();
    // addBaseline is the layer below: it takes a file name with its extension and picks no other
    // name. It has to refuse a path and a taken name by itself, since a caller may come here
    // without passing through saveBaseline.
    EXPECT_FALSE(document->addBaseline(plan, QStringLiteral("../Project.cbin")));
    EXPECT_FALSE(document->addBaseline(plan, QStringLiteral("Zeta.cbin"))) << "a stored baseline is not replaced";

    // "Alpha" stays between the "Zeta" entries, which a sort by name would not give. The refused
    // names have left no entry.
    const QStringList order = {QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Zeta (1)"),
                               QStringLiteral("Zeta (2)")};
    EXPECT_EQ(document->baselines(false), order);
    // The argument chooses between names with the extension (true) and without it (false).
    EXPECT_EQ(document->baselines(true).first(), QStringLiteral("Zeta.cbin"));

    // A name that is not stored does not stop the deletion of the others in the list. The deletion
    // must reach the package as well, which the reopened document shows.
    WorkWithFileSystem::deleteBases({QStringLiteral("Zeta (1)"), QStringLiteral("Missing")}, *document);
    ASSERT_TRUE(document->save(&error)) << error.toStdString();
    // Reading from a fresh document proves that names, order and contents come from the file and
    // not from the memory of the first document.
    std::unique_ptr<CVDocument> opened = CVDocument::open(path(QStringLiteral("Plan.cvpx")), &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(opened->baselines(false),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Zeta (2)")}));
    const std::optional<QByteArray> read = WorkWithFileSystem::openBaseline(QStringLiteral("Alpha"), *opened);
    ASSERT_TRUE(read.has_value());
    ArchiveRead<ProjectSerializingFactory> baseline = DocumentArchive::unarchivedProject(*read);
    ASSERT_TRUE(baseline.ok()) << baseline.error.toStdString();
    EXPECT_EQ(baseline.archive->readBack().tasks.size(), document->project()->archiveData().tasks.size());
    // A deleted baseline gives an empty optional, so callers must test the result before they use
    // it.
    EXPECT_FALSE(WorkWithFileSystem::openBaseline(QStringLiteral("Zeta (1)"), *opened).has_value());

    // The name of a new baseline is made unique against those stored.
    EXPECT_EQ(WorkWithFileSystem::nameForBaseline(QStringLiteral("Zeta"), *opened), QStringLiteral("Zeta (1)"));
    // Counting goes on from the number in the name asked for. "Zeta (2)" is taken and leads to
    // "Zeta (3)", although "Zeta (1)" is free again since its deletion.
    EXPECT_EQ(WorkWithFileSystem::nameForBaseline(QStringLiteral("Zeta (2)"), *opened), QStringLiteral("Zeta (3)"));
}

// Gives the template tests one shared folder name. Managers built on it in the same test have just
// the files on disk in common.
class TemplateTest : public DocumentTest {
protected:
    // The folder lies two levels below the fixture's own, so a name such as "../Outside.cvpx"
    // still ends inside the test's directory, where a test can place or look for a package.
    QString templates() const { return path(QStringLiteral("Corvane X/Template")); }
};

TEST_F(TemplateTest, TheBuiltInTemplatesAreUnpackedAndOpenAsNewPlansStartingToday)
{
    // Constructing the manager is what unpacks the built-in templates; no further call is needed
    // before they can be listed.
    TemplateManager store(templates());
    // The list holds file names with their extension, whereas isDefaultTemplate and templatePath
    // take the bare name. isDefaultTemplate also minds the case of letters.
    EXPECT_EQ(store.allTemplates(), (QStringList{QStringLiteral("Cycle Six Sigma.cvpx"),
                                                 QStringLiteral("Software Development.cvpx")}));
    EXPECT_TRUE(TemplateManager::isDefaultTemplate(QStringLiteral("Cycle Six Sigma")));
    EXPECT_FALSE(TemplateManager::isDefaultTemplate(QStringLiteral("cycle six sigma")));
    for (const QString& file : store.allTemplates()) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        std::unique_ptr<CVDocument> document = store.openTemplate(file, &error);
        ASSERT_NE(document, nullptr) << error.toStdString();
        // A plan made from a template is untitled and unedited: it can be closed without a
        // question, and saving it needs a new place. This is what makes the save at the end of the
        // loop fail.
        EXPECT_TRUE(document->fileURL().isEmpty());
        EXPECT_TRUE(document->isInitWithTemplate());
        EXPECT_FALSE(document->isDocumentEdited());
        // These are lower bounds, so they catch a template that opens almost empty and still allow
        // the shipped plans to grow.
        EXPECT_GE(document->project()->items().size(), 15u);
        EXPECT_GE(document->project()->relations().size(), 10u);
        EXPECT_GE(document->project()->projectResources().size(), 3u);
        EXPECT_TRUE(document->readIssues().isEmpty()) << document->readIssues().join(u'\n').toStdString();
        // Moved to today, a working day or the next one.
        const double start = *document->project()->startDate();
        // Three days leave room for a weekend: made on a Saturday, a plan may start on the Monday,
        // two days later.
        EXPECT_LE(std::abs(DateHelper::daysBetween(TimePoint::now(), start)), 3);
        // Opened as a plan of its own (File > Open takes the archive too), it
        // begins at its start: no empty stretch before its first item.
        std::unique_ptr<CVDocument> asIs =
            CVDocument::open(store.templatePath(QFileInfo(file).completeBaseName()), &error);
        ASSERT_NE(asIs, nullptr) << error.toStdString();
        const double planStart = *asIs->project()->startDate();
        // Starting from the largest double lets the first dated item take over. Items without a
        // start date are left out of the search.
        double earliest = std::numeric_limits<double>::max();
        for (const TaskProtocolMTG* item : asIs->project()->items())
            if (item->startDate())
                earliest = std::min(earliest, *item->startDate());
        EXPECT_LE(std::abs(DateHelper::daysBetween(planStart, earliest)), 3);
        // A single item with a stray date would stretch the plan far beyond its real length; the
        // bound of 200 days reveals that.
        EXPECT_LE(DateHelper::daysBetween(planStart, *asIs->project()->endDate()), 200);
        // The template file is not the document's file.
        QString saveError;
        EXPECT_FALSE(document->save(&saveError));
    }

    // A deleted built-in comes back; a file the user added to one stays.
    QDir(store.templatePath(QStringLiteral("Software Development"))).removeRecursively();
    // The two built-ins now stand for two cases: one package is gone as a whole, the other is
    // complete and holds a file that was never shipped.
    writeFile(store.templatePath(QStringLiteral("Cycle Six Sigma")) + QStringLiteral("/Other/mine.txt"), "mine");
    TemplateManager again(templates());
    EXPECT_TRUE(QFileInfo::exists(again.templatePath(QStringLiteral("Software Development"))));
    EXPECT_EQ(readFile(again.templatePath(QStringLiteral("Cycle Six Sigma")) + QStringLiteral("/Other/mine.txt")),
              QByteArray("mine"));
}

// Built-ins are refreshed file by file: a shipped file is written again whether it was changed or
// deleted, and a file that was not shipped stays. Templates under other names are not touched.
TEST_F(TemplateTest, EveryNewStoreWritesTheShippedFilesOverChangedBuiltInsAndKeepsTheUsersOwn)
{
    TemplateManager store(templates());
    // This snapshot, taken right after the first unpacking, is the reference for the comparison at
    // the end. Indexing the map creates the entry that read then fills.
    std::map<QString, PackageMembers> shipped;
    QString error;
    for (const QString& name : TemplateManager::allDefaultTemplates())
        ASSERT_TRUE(PackageFolder::read(store.templatePath(name), &shipped[name], &error)) << error.toStdString();

    // A built-in edited and saved in place, a file of the other one
    // deleted and one added to it, and a template of the user's own.
    const QString cycle = store.templatePath(QStringLiteral("Cycle Six Sigma"));
    const QString software = store.templatePath(QStringLiteral("Software Development"));
    // CVDocument::open keeps the package as the document's own file, so save writes into the
    // template itself. openTemplate would give an untitled copy that cannot do this.
    std::unique_ptr<CVDocument> edited = CVDocument::open(cycle, &error);
    ASSERT_NE(edited, nullptr) << error.toStdString();
    firstTask(*edited)->duration(firstTask(*edited)->duration() + 28800.0);
    ASSERT_TRUE(edited->save(&error)) << error.toStdString();
    // Makes sure the built-in really changed on disk. Otherwise the comparison at the end would
    // pass even if the second manager restored nothing.
    ASSERT_NE(readFile(cycle + QStringLiteral("/Project.cbin")),
              shipped[QStringLiteral("Cycle Six Sigma")].value(CVDocument::ProjectMember).contents);
    ASSERT_TRUE(QFile::remove(software + QStringLiteral("/Settings.cbin")));
    writeFile(software + QStringLiteral("/Other/mine.txt"), "mine");
    std::unique_ptr<CVDocument> own = CVDocument::newDocument();
    addPlan(*own);
    ASSERT_TRUE(store.saveTemplate(*own, QStringLiteral("Mine"), &error)) << error.toStdString();
    PackageMembers mine;
    ASSERT_TRUE(PackageFolder::read(store.templatePath(QStringLiteral("Mine")), &mine, &error));

    TemplateManager again(templates());
    // The loop runs over the shipped files, so the added mine.txt does not disturb it and is
    // checked separately below. A shipped file that is still missing gives empty contents here and
    // so fails the comparison.
    for (const auto& [name, files] : shipped) {
        SCOPED_TRACE(name.toStdString());
        PackageMembers now;
        ASSERT_TRUE(PackageFolder::read(again.templatePath(name), &now, &error)) << error.toStdString();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(now.value(it.key()).contents, it->contents) << it.key().toStdString();
    }
    EXPECT_EQ(readFile(software + QStringLiteral("/Other/mine.txt")), QByteArray("mine"));
    PackageMembers mineNow;
    ASSERT_TRUE(PackageFolder::read(again.templatePath(QStringLiteral("Mine")), &mineNow, &error));
    // Comparing the whole packages also catches a file added to the user's template, not just a
    // changed one.
    EXPECT_EQ(mineNow, mine);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(TemplateTest, ABuiltInTemplateOpenedAsAPlanSitsOnTheWorkingDaySoALinkThatAsksNothingMovesNothing)
{
    // The fixture's time zone is where the plans are used. Linking the first
    // task to every later one asks nothing of them: their stored dates must
    // be the ones a re-date gives, ends at the close of a working day
    // included.
    TemplateManager store(templates());
    for (const QString& file : store.allTemplates()) {
        SCOPED_TRACE(file.toStdString());
        QString error;
        std::unique_ptr<CVDocument> plan =
            CVDocument::open(store.templatePath(QFileInfo(file).completeBaseName()), &error);
        ASSERT_NE(plan, nullptr) << error.toStdString();
        Project* project = plan->project();
        std::vector<Task*> tasks;
        // Items that are not tasks cannot take part in the links made here, but their dates are
        // recorded below too, because they could move along with the tasks.
        for (TaskProtocolMTG* item : project->items())
            if (auto* task = dynamic_cast<Task*>(item))
                tasks.push_back(task);
        // Also guards the next statement: with no tasks min_element would return the end, which
        // must not be dereferenced.
        ASSERT_GE(tasks.size(), 10u);
        Task* first = *std::min_element(tasks.begin(), tasks.end(), [](const Task* a, const Task* b) {
            return *a->startDate() < *b->startDate();
        });
        // Keeps the dates as copies beside a pointer to the live item, so the two can be compared
        // once the links are made. The plan must outlive these entries.
        struct Dates {
            TaskProtocolMTG* item;
            std::optional<double> start;
            std::optional<double> end;
        };
        std::vector<Dates> before;
        for (TaskProtocolMTG* item : project->items())
            before.push_back({item, item->startDate(), item->endDate()});

        int linked = 0;
        // The links are all made before any date is checked, so a shift caused by one link, or by
        // several together, shows in the final comparison.
        for (Task* task : tasks) {
            if (task == first)
                continue;
            ASSERT_NE(Relation::createDefaultFrom(first->uniqueID(), task->uniqueID(), Relation::FS, 0, plan.get()),
                      nullptr)
                << task->title().toStdString();
            ++linked;
        }
        EXPECT_EQ(linked, static_cast<int>(tasks.size()) - 1);
        const auto text = [](std::optional<double> date) {
            return date ? TimePoint::toDateTime(*date).toString(QStringLiteral("ddd d MMM yyyy HH:mm")).toStdString()
                        : std::string("none");
        };
        // The comparison is exact, without a tolerance, and covers missing dates too: an item
        // without a start or end must not gain one.
        for (const Dates& was : before) {
            SCOPED_TRACE(was.item->title().toStdString());
            EXPECT_EQ(was.item->startDate(), was.start)
                << text(was.item->startDate()) << ", was " << text(was.start);
            EXPECT_EQ(was.item->endDate(), was.end) << text(was.item->endDate()) << ", was " << text(was.end);
        }
    }
}

// Only the bare file name of a package in the folder with the template
// extension opens: a folder part or another extension would reach a
// package that is not one of the templates.
TEST_F(TemplateTest, OpeningTakesOnlyTheBareFileNameOfATemplate)
{
    TemplateManager store(templates());
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    ASSERT_TRUE(store.saveTemplate(*document, QStringLiteral("Plan"), &error)) << error.toStdString();
    // The package is read once and then written to four places that a carelessly joined name would
    // reach.
    PackageMembers package;
    ASSERT_TRUE(PackageFolder::read(store.templatePath(QStringLiteral("Plan")), &package, &error));
    // The same package where a loose name would find it.
    for (const QString& where : {path(QStringLiteral("Corvane X/Outside.cvpx")),
                                 templates() + QStringLiteral("/Sub/Plan.cvpx"),
                                 templates() + QStringLiteral("/Plan.cvp"), templates() + QStringLiteral("/Plan")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(where).absolutePath()));
        ASSERT_TRUE(PackageFolder::write(where, package, &error)) << error.toStdString();
    }
    // Each of these names leads to a readable package by now, so the null result is due to the
    // form of the name and not to a missing file.
    for (const QString& name : {QStringLiteral("../Outside.cvpx"), QStringLiteral("Sub/Plan.cvpx"),
                                QStringLiteral("Plan.cvp"), QStringLiteral("Plan")}) {
        SCOPED_TRACE(name.toStdString());
        // Without clearing, the message of the round before could stand in for one that was never
        // set.
        error.clear();
        EXPECT_EQ(store.openTemplate(name, &error), nullptr);
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
    }
    // The counterpart to the refusals: the bare file name with the right extension opens, and with
    // the plan that was saved.
    std::unique_ptr<CVDocument> opened = store.openTemplate(QStringLiteral("Plan.cvpx"), &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(opened->project()->archiveData().tasks.size(), document->project()->archiveData().tasks.size());
}

TEST_F(TemplateTest, SavingRenamingAndCopyingNeverReplaceATemplateAndRefuseUnsafeNames)
{
    TemplateManager store(templates());
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    addPlan(*document);
    QString error;
    ASSERT_TRUE(store.saveTemplate(*document, QStringLiteral("Plan"), &error)) << error.toStdString();
    // Saving an untitled document as a template makes the template its file, and its display name
    // follows.
    EXPECT_EQ(document->fileURL(), QFileInfo(store.templatePath(QStringLiteral("Plan"))).absoluteFilePath());
    EXPECT_EQ(document->displayName(), QStringLiteral("Plan"));
    // These bytes are the reference for the rest of the test: after each refusal, rename and copy,
    // the plan is expected to match them.
    const QByteArray saved = readFile(store.templatePath(QStringLiteral("Plan")) + QStringLiteral("/Project.cbin"));

    // This document lacks the added plan, so writing it over "Plan" would change the saved bytes.
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    EXPECT_FALSE(store.saveTemplate(*other, QStringLiteral("Plan"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("exists"))) << error.toStdString();
    EXPECT_EQ(readFile(store.templatePath(QStringLiteral("Plan")) + QStringLiteral("/Project.cbin")), saved);
    // Even when told to replace, a document with a file is not copied over
    // a template, and it keeps its file.
    std::unique_ptr<CVDocument> filed = CVDocument::newDocument();
    const QString filedPath = QFileInfo(path(QStringLiteral("Filed.cvpx"))).absoluteFilePath();
    ASSERT_TRUE(filed->saveAs(filedPath, &error)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(store.saveTemplate(*filed, QStringLiteral("Plan"), &error, true));
    EXPECT_TRUE(error.contains(QStringLiteral("exists"))) << error.toStdString();
    EXPECT_EQ(filed->fileURL(), filedPath);
    EXPECT_EQ(readFile(store.templatePath(QStringLiteral("Plan")) + QStringLiteral("/Project.cbin")), saved);
    // The names cover a way out of the folder, a hidden name, a folder part and a length of 300,
    // above what a file name may hold.
    for (const QString& bad : {QStringLiteral("../Evil"), QStringLiteral(".Hidden"), QStringLiteral("a/b"),
                               QString(300, QLatin1Char('x'))}) {
        SCOPED_TRACE(bad.toStdString());
        error.clear();
        EXPECT_FALSE(store.saveTemplate(*other, bad, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Corvane X/Evil.cvpx"))));

    // Declared before the token, so the counter that the lambda refers to outlives it.
    int changes = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::TemplateChange, this, [&](const Notification&) { ++changes; });
    // Renaming onto an existing template is refused and keeps both.
    EXPECT_FALSE(store.renameTemplate(QStringLiteral("Plan"), QStringLiteral("Cycle Six Sigma"), &error));
    // The refused rename announces a change as well, so observers must not take the notification
    // as a sign of success.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(readFile(store.templatePath(QStringLiteral("Plan")) + QStringLiteral("/Project.cbin")), saved);
    ASSERT_TRUE(store.renameTemplate(QStringLiteral("Plan"), QStringLiteral("Plan 1"), &error)) << error.toStdString();
    EXPECT_FALSE(store.renameTemplate(QStringLiteral("Plan 1"), QStringLiteral("../Plan"), &error));

    // "Plan" is free again after the rename, so the copy takes the name unchanged. A caller that
    // does not need the final name passes null.
    ASSERT_TRUE(store.copyTemplate(QStringLiteral("Plan 1"), QStringLiteral("Plan"), nullptr, &error));
    QString used;
    ASSERT_TRUE(store.copyTemplate(QStringLiteral("Plan 1"), QStringLiteral("Plan"), &used, &error));
    EXPECT_EQ(used, QStringLiteral("Plan 2")) << "Plan and Plan 1 exist";
    EXPECT_EQ(readFile(store.templatePath(QStringLiteral("Plan 2")) + QStringLiteral("/Project.cbin")), saved);
    // The sum fits one notification each for the refused rename, the successful rename and the two
    // copies, and none for the unsafe name.
    EXPECT_EQ(changes, 4);

    // Other kinds of files in the folder are not templates.
    writeFile(templates() + QStringLiteral("/Zipped.cvpz"), "zip");
    // This one is a folder, as a template is, so the extension must be what keeps it out of the
    // list. The five that count are the two built-ins, "Plan", "Plan 1" and "Plan 2".
    QDir().mkpath(templates() + QStringLiteral("/Old.cvp"));
    EXPECT_EQ(store.allTemplates().size(), 5);
    EXPECT_FALSE(store.allTemplates().contains(QStringLiteral("Old.cvp")));

    // Sends deleted templates to a folder of the test instead of the user's trash.
    store.setTrashDirectory(path(QStringLiteral("Trash")));
    ASSERT_TRUE(store.moveToTrashTemplate(QStringLiteral("Plan 2"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.templatePath(QStringLiteral("Plan 2"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Trash/Plan 2.cvpx"))));
    // A second "Plan 2" meets the first in the trash and stays.
    ASSERT_TRUE(store.copyTemplate(QStringLiteral("Plan 1"), QStringLiteral("Plan 2"), &used, &error));
    ASSERT_EQ(used, QStringLiteral("Plan 2"));
    // The move is refused and no other name is tried in the trash, so neither of the two packages
    // is lost.
    EXPECT_FALSE(store.moveToTrashTemplate(QStringLiteral("Plan 2"), &error));
    EXPECT_TRUE(QFileInfo::exists(store.templatePath(QStringLiteral("Plan 2"))));
    EXPECT_FALSE(store.moveToTrashTemplate(QStringLiteral("../Plan 1"), &error));
}

} // namespace
