/*
 * Checks the commands that take, name, list, show and delete baselines, which are stored copies of
 * a document's plan. A fresh document with a sample plan is built for each test, and a listener
 * records the two notifications the baseline code may post for that document. Tests run a command,
 * then compare its return value, the stored names, the shown baseline, the edited flag and the
 * recorded posts. Because the edited flag and the posts accumulate, a test clears the flag or
 * starts listening only after its own preparations, just before the command it measures.
 */
#include "DocumentFixture.h"

#include "BaselineCommands.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "UndoRedoManager.h"
#include "WorkWithFileSystem.h"

#include <algorithm>

namespace {

// What the bus carried for one document: each name with its "Object".
struct Heard {
    // Kept in order of arrival, because the tests check the sequence as well as the content.
    std::vector<std::pair<QString, QVariant>> posts;
    std::vector<ObserverToken> observers;

    // The callbacks hold this pointer, so a Heard must stay where it was constructed and not be
    // copied or moved. The name is captured by value since the loop variable is gone when a post
    // arrives.
    explicit Heard(const CVDocument* document)
    {
        for (const QString& name : {Notifications::ReloadAllRowsInGantView, Notifications::PBaselineChange})
            observers.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, document, name](const Notification& n) {
                    // Posts about other documents are dropped here, which lets two listeners on
                    // two documents prove that a command touched only one of them.
                    if (n.concerns(document))
                        posts.emplace_back(name, n.object());
                }));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& [name, object] : posts)
            result.push_back(name.toStdString());
        return result;
    }
    // The rows reload (reading a baseline may reload them on its way too)
    // and then the baseline menus are told, once.
    bool endsWithReloadThenChange() const
    {
        // Earlier reloads are allowed, a second change is not: reload, reload, change passes,
        // while change, reload, change fails on the count of 2. The size check comes first so that
        // the index of the last but one entry cannot wrap.
        const std::vector<std::string> all = names();
        return all.size() >= 2 && all[all.size() - 2] == Notifications::ReloadAllRowsInGantView.toStdString()
            && all.back() == Notifications::PBaselineChange.toStdString()
            && std::count(all.begin(), all.end(), all.back()) == 1;
    }
};

class BaselineCommandsTest : public DocumentTest {
protected:
    // Owned by the fixture, so it outlives the listeners that the test bodies declare as locals.
    std::unique_ptr<CVDocument> document;

    void SetUp() override
    {
        DocumentTest::SetUp();
        document = CVDocument::newDocument();
        addPlan(*document);
        // Building the plan must not count as an edit, or later checks of the edited flag would
        // prove nothing.
        document->updateChangeCount(CVDocument::NSChangeCleared);
    }
    // Looks the task up by its title at every call and gives null when no title matches. Callers
    // dereference the result at once, so the sample plan must contain the step they ask for.
    Task* step(int i) const
    {
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->title() == QStringLiteral("Step %1").arg(i))
                return static_cast<Task*>(item);
        return nullptr;
    }
    // Takes a baseline through the command and returns the name it was really given, which may
    // differ from the text. A refusal is recorded as a failure but does not stop the test; the
    // caller then gets an empty string.
    QString take(const QString& text)
    {
        const std::optional<QString> name = BaselineCommands::projectSetBaseline(*document, text);
        EXPECT_TRUE(name.has_value()) << text.toStdString();
        return name.value_or(QString());
    }
};

TEST_F(BaselineCommandsTest, SettingABaselineStoresThePlanAsItStandsAndAnnouncesItsName)
{
    Heard heard(document.get());
    const double duration = step(1)->duration();
    // Compares only whether an undo is available before and after, as 1 or 0.
    const int steps = document->undoRedoManager()->canUndo() ? 1 : 0;

    EXPECT_EQ(take(QStringLiteral("Kick-off")), QStringLiteral("Kick-off"));
    // Comparing the whole list also proves that no row reload was posted, since taking a baseline
    // changes nothing on the chart.
    EXPECT_EQ(
        heard.posts,
        (std::vector<std::pair<QString, QVariant>>{{Notifications::PBaselineChange, QStringLiteral("Kick-off")}}));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->undoRedoManager()->canUndo() ? 1 : 0, steps);
    // Taking one does not show it.
    EXPECT_EQ(document->project()->base(), nullptr);

    // The plan moves on; the baseline keeps the plan as it was.
    step(1)->duration(duration * 2.0);
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("Kick-off")));
    const Project* base = document->project()->base();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->title(), QStringLiteral("Kick-off"));
    EXPECT_EQ(base->taskCount(), document->project()->taskCount());
    // The task is found by its unique ID, so this also shows that IDs survive being stored and
    // read back. The baseline has the old duration while the live plan keeps the doubled one.
    EXPECT_DOUBLE_EQ(base->taskFromIDInt(step(1)->uniqueID())->duration(), duration);
    EXPECT_DOUBLE_EQ(step(1)->duration(), duration * 2.0);
}

// The sheet's name: the default for a blank field, a typed name made unique
// by a number in brackets, and names that cannot name a file in the
// package's baseline folder refused with nothing stored.
TEST_F(BaselineCommandsTest, NewBaselineNamesAreDefaultedMadeUniqueOrRefused)
{
    // A fixed day keeps the expected default name independent of when the test runs.
    const QDate day(2024, 3, 4);
    EXPECT_EQ(BaselineCommands::defaultBaselineName(*document, day), QStringLiteral("Baseline 04.03.2024"));
    // The content is a dummy because only the names already in use matter here. With both "April"
    // and "April (1)" taken, the next free name must be "April (2)".
    ASSERT_TRUE(document->addBaseline("x", QStringLiteral("Baseline 04.03.2024.cbin")));
    ASSERT_TRUE(document->addBaseline("x", QStringLiteral("March.cbin")));
    ASSERT_TRUE(document->addBaseline("x", QStringLiteral("April (1).cbin")));
    ASSERT_TRUE(document->addBaseline("x", QStringLiteral("April.cbin")));

    struct Case {
        QString typed;
        QString stored;
    };
    const Case named[] = {
        {QString(), QStringLiteral("Baseline 04.03.2024 (1)")},
        {QStringLiteral("   "), QStringLiteral("Baseline 04.03.2024 (1)")},
        {QStringLiteral("June"), QStringLiteral("June")},
        {QStringLiteral("  June "), QStringLiteral("June")},
        {QStringLiteral("March"), QStringLiteral("March (1)")},
        {QStringLiteral("April"), QStringLiteral("April (2)")},
        {QString(249, QLatin1Char('a')), QString(249, QLatin1Char('a'))},
    };
    // Working out a name stores nothing, so the cases do not influence each other: both blank
    // inputs yield the same "(1)". An empty problem text means the name is acceptable.
    for (const Case& c : named) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(BaselineCommands::newBaselineNameProblem(c.typed, *document), QString());
        EXPECT_EQ(BaselineCommands::nameForNewBaseline(c.typed, *document, day), c.stored);
    }

    // Passing true lists the names with their ".cbin" ending, false without it.
    const QStringList before = document->baselines(true);
    document->updateChangeCount(CVDocument::NSChangeCleared);
    Heard heard(document.get());
    // Covers path separators, a leading dot, a control character and length. 249 letters were
    // accepted above and 250 are refused here; the 200 accented letters stay below that count but
    // take 400 bytes in UTF-8.
    const QString refused[] = {QStringLiteral("../../Escaped"), QStringLiteral("Q1/Plan"), QStringLiteral(".hidden"),
                               QStringLiteral("tab\there"), QString(250, QLatin1Char('a')),
                               // Short enough to type, too long for a file name.
                               QString(200, QChar(0x00e9))};
    for (const QString& typed : refused) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_NE(BaselineCommands::newBaselineNameProblem(typed, *document), QString());
        QString error;
        EXPECT_FALSE(BaselineCommands::projectSetBaseline(*document, typed, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(document->baselines(true), before);
    EXPECT_TRUE(heard.posts.empty());
    EXPECT_FALSE(document->isDocumentEdited());

    // Saved, the package holds nothing outside its baseline folder.
    take(QStringLiteral("March"));
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    // Sorted by name to match the folder listing, as the document's own order need not be
    // alphabetical. The listing includes hidden entries, so a stray dot file would show up as a
    // difference.
    QStringList stored = document->baselines(true);
    stored.sort();
    EXPECT_EQ(QDir(path(QStringLiteral("Plan.cvpx/Bases")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              stored);
    EXPECT_TRUE(stored.contains(QStringLiteral("March (1).cbin")));
    // From the baseline folder, two steps up leads to the directory that holds the package, so an
    // escaped file would land here.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Escaped.cbin"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Escaped"))));
}

TEST_F(BaselineCommandsTest, BaselinesListByTheDateTakenOldestFirstAlsoAfterReopening)
{
    // The order taken is neither alphabetical nor its reverse, so sorting by name in either
    // direction would fail.
    for (const QString& name : {QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid")})
        take(name);
    const QStringList order{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid")};
    EXPECT_EQ(BaselineCommands::baselines(*document), order);
    QString error;
    ASSERT_TRUE(document->saveAs(path(QStringLiteral("Plan.cvpx")), &error)) << error.toStdString();
    std::unique_ptr<CVDocument> opened = CVDocument::open(path(QStringLiteral("Plan.cvpx")), &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(BaselineCommands::baselines(*opened), order);
    // Which one is shown is not kept with the plan.
    EXPECT_EQ(BaselineCommands::shownBaseline(*opened), QString());
}

// Choosing shows a baseline or none; it is no undo step but edits the
// document the baseline belongs to, and no other.
TEST_F(BaselineCommandsTest, ChoosingShowsTheBaselineOrNoneInItsOwnDocumentOnly)
{
    take(QStringLiteral("First"));
    take(QStringLiteral("Second"));
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    addPlan(*other);
    // The other document gets a readable baseline of the same name, so a choice that reached the
    // wrong document would succeed there and be noticed.
    ASSERT_TRUE(other->addBaseline(
        DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*other->project(), other.get())),
        QStringLiteral("First.cbin")));
    other->updateChangeCount(CVDocument::NSChangeCleared);
    document->updateChangeCount(CVDocument::NSChangeCleared);
    UndoRedoManager* history = document->undoRedoManager();
    const bool couldUndo = history->canUndo();
    Heard heard(document.get());
    Heard otherHeard(other.get());

    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("First")));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("First"));
    EXPECT_TRUE(heard.endsWithReloadThenChange());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(history->canUndo(), couldUndo);
    EXPECT_EQ(other->project()->base(), nullptr);
    EXPECT_FALSE(other->isDocumentEdited());
    EXPECT_TRUE(otherHeard.posts.empty());

    // The shown one chosen again is read again.
    heard.posts.clear();
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("First")));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("First"));
    EXPECT_TRUE(heard.endsWithReloadThenChange());

    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("Second")));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("Second"));

    heard.posts.clear();
    // An empty name stands for showing no baseline.
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QString()));
    EXPECT_EQ(document->project()->base(), nullptr);
    EXPECT_TRUE(heard.endsWithReloadThenChange());
    // None again: nothing to do.
    heard.posts.clear();
    // False here means that nothing changed, not that something failed; choosing the shown
    // baseline again returned true above.
    EXPECT_FALSE(BaselineCommands::chooseBaseline(*document, QString()));
    EXPECT_TRUE(heard.posts.empty());
}

TEST_F(BaselineCommandsTest, ABaselineThatCannotBeReadLeavesTheShownOneAsItWas)
{
    take(QStringLiteral("Good"));
    // One name is stored with unreadable content, the other was never stored, so both ways of
    // failing are covered.
    ASSERT_TRUE(document->addBaseline(QByteArray("not an archive"), QStringLiteral("Damaged.cbin")));
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("Good")));
    Heard heard(document.get());
    for (const QString& name : {QStringLiteral("Damaged"), QStringLiteral("Missing")}) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        EXPECT_FALSE(BaselineCommands::chooseBaseline(*document, name, &error));
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("Good"));
    }
    // Even a row reload would be wrong here: a failed read must be noticed before anything on
    // display is replaced.
    EXPECT_TRUE(heard.posts.empty());
}

TEST_F(BaselineCommandsTest, DeletingTheShownBaselineRemovesItsMemberAndShowsNone)
{
    ASSERT_TRUE(document->addBaseline(QByteArray("first"), QStringLiteral("March.cbin")));
    ASSERT_TRUE(document->addBaseline(QByteArray("second"), QStringLiteral("April.cbin")));
    Heard heard(document.get());

    // None shown: nothing happens.
    EXPECT_FALSE(BaselineCommands::projectDeleteActualBaseline(*document));
    EXPECT_TRUE(heard.posts.empty());
    EXPECT_EQ(document->baselines(false).size(), 2);

    // The stored bytes are no archives and cannot be chosen, so the shown baseline is built by
    // hand. Its title alone ties it to the stored "March.cbin". The document's project owns it
    // after the move.
    auto shown = std::make_unique<Project>(document.get());
    shown->setTitle(QStringLiteral("March"));
    document->project()->setBase(std::move(shown));
    document->updateChangeCount(CVDocument::NSChangeCleared);
    EXPECT_TRUE(BaselineCommands::projectDeleteActualBaseline(*document));
    EXPECT_EQ(document->project()->base(), nullptr);
    EXPECT_EQ(document->baselines(false), QStringList{QStringLiteral("April")});
    EXPECT_TRUE(document->isDocumentEdited());
    // No baseline is read while deleting, so exactly one reload and one change are expected rather
    // than just that ending.
    EXPECT_EQ(heard.names(),
              (std::vector<std::string>{Notifications::ReloadAllRowsInGantView.toStdString(),
                                        Notifications::PBaselineChange.toStdString()}));
}

TEST_F(BaselineCommandsTest, ATakenBaselineChosenAndDeletedLeavesTheOthers)
{
    take(QStringLiteral("One"));
    take(QStringLiteral("Two"));
    take(QStringLiteral("Three"));
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("Two")));
    ASSERT_TRUE(BaselineCommands::projectDeleteActualBaseline(*document));
    // Removing the middle one shows that the others keep their order.
    EXPECT_EQ(BaselineCommands::baselines(*document), (QStringList{QStringLiteral("One"), QStringLiteral("Three")}));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QString());
    // Its name is free again.
    EXPECT_EQ(take(QStringLiteral("Two")), QStringLiteral("Two"));
}

TEST_F(BaselineCommandsTest, AShownBaselineWhoseStoredFileIsGoneIsReportedAndStaysShown)
{
    take(QStringLiteral("One"));
    ASSERT_TRUE(BaselineCommands::chooseBaseline(*document, QStringLiteral("One")));
    // The stored file went away while the chart still shows its plan.
    ASSERT_TRUE(WorkWithFileSystem::deleteBases({QStringLiteral("One")}, *document));
    // Cleared after the file is removed behind the command's back, so a set flag could only come
    // from the failed delete.
    document->updateChangeCount(CVDocument::NSChangeCleared);
    Heard heard(document.get());

    QString error;
    // The stored file has to be removed successfully before the shown baseline is dropped;
    // otherwise this failure would leave the chart empty and the document edited.
    EXPECT_FALSE(BaselineCommands::projectDeleteActualBaseline(*document, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("One"))) << error.toStdString();
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), QStringLiteral("One"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(heard.posts.empty());
}

} // namespace
