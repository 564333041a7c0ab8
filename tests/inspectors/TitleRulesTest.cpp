/*
 * Checks which titles are accepted for items and for projects, and how renamePackage moves a
 * project's package when its title changes. Project titles face stricter rules because they become
 * folder names. The rename tests work on real folders in a temporary directory and look at the
 * disk afterwards as well as at the returned result. The last one runs its moves in an
 * unprivileged child, since folder permissions do not bind the superuser.
 */
#include "TitleRules.h"
#include "UnprivilegedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using TitleRules::projectTitleError;
using TitleRules::renamePackage;
using TitleRules::titleError;

TEST(TitleRulesTest, ItemAndResourceTitles)
{
    // The length limit is 200 characters, and control characters are refused wherever they stand.
    // Surrounding spaces and characters outside ASCII are allowed.
    const struct {
        QString title;
        bool allowed;
    } cases[] = {
        {QStringLiteral("Design"), true},
        {QString(200, QLatin1Char('x')), true},
        {QString(201, QLatin1Char('x')), false},
        {QString(), false},
        {QStringLiteral("Line\nbreak"), false},
        {QStringLiteral("Tab\there"), false},
        {QStringLiteral("Bell\x07"), false},
        {QString(QChar(u'\0')) + QStringLiteral("x"), false},
        {QStringLiteral("Grüße 😀"), true},
        {QStringLiteral("  spaced  "), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // An empty optional means the title is allowed; a refusal has to bring a message that can
        // be shown.
        const std::optional<QString> error = titleError(c.title);
        EXPECT_EQ(!error.has_value(), c.allowed);
        if (error) {
            EXPECT_FALSE(error->isEmpty());
        }
    }
}

TEST(TitleRulesTest, ProjectTitlesThatCannotNameAPackage)
{
    // The extension is given without its dot, yet the dot counts towards the 255 bytes: 250 + 5
    // just fits. The limit is on UTF-8 bytes, so 126 times "ä" is 252 + 5 = 257 and is refused.
    const QString ext = QStringLiteral("cvpx");
    // Dots are refused at the start of a title, which covers ".", ".." and hidden names, but not
    // inside it, as "v1..2" shows.
    const struct {
        QString title;
        bool allowed;
    } cases[] = {
        {QStringLiteral("Budget"), true},
        {QStringLiteral("Budget 2027 (draft)"), true},
        {QStringLiteral("v1..2"), true},
        {QString(), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../Budget"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("nul") + QChar(u'\0'), false},
        {QStringLiteral("line\nbreak"), false},
        {QString(250, QLatin1Char('a')), true},  // 255 bytes with ".cvpx"
        {QString(251, QLatin1Char('a')), false},
        {QString(125, QChar(u'ä')), true},        // 250 bytes of UTF-8
        {QString(126, QChar(u'ä')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(!projectTitleError(c.title, ext).has_value(), c.allowed);
    }
}

namespace {

// The framework builds a new fixture for each test, so every test starts with an empty folder,
// which QTemporaryDir deletes together with its contents at the end.
class PackageRenameTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // A package is a folder with a project.plist inside, whose content later tells which package
    // is which. Missing parent folders are created too, so the name may contain a subfolder. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    QString makePackage(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile member(path + QStringLiteral("/project.plist"));
        EXPECT_TRUE(member.open(QIODevice::WriteOnly));
        member.write(content);
        return path;
    }
    static QByteArray contentOf(const QString& package)
    {
        QFile member(package + QStringLiteral("/project.plist"));
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return member.open(QIODevice::ReadOnly) ? member.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(PackageRenameTest, RenamesThePackageInItsFolder)
{
    const QString plan = makePackage(QStringLiteral("Plan.cvpx"), "plan");
    const TitleRules::RenameResult result = renamePackage(plan, QStringLiteral("Budget"), QStringLiteral("cvpx"));
    // Stops here on failure, since the checks below make sense only for a package that has moved.
    ASSERT_TRUE(result.renamed) << result.error.toStdString();
    EXPECT_EQ(result.path, folder.filePath(QStringLiteral("Budget.cvpx")));
    EXPECT_FALSE(QFileInfo::exists(plan));
    EXPECT_EQ(contentOf(result.path), "plan");
}

TEST_F(PackageRenameTest, TheSameNameRenamesNothing)
{
    const QString plan = makePackage(QStringLiteral("Plan.cvpx"), "plan");
    const TitleRules::RenameResult result = renamePackage(plan, QStringLiteral("Plan"), QStringLiteral("cvpx"));
    // Not renamed and no error together mean there was nothing to do. A caller must therefore look
    // at the error, not at the flag alone, to detect a failure.
    EXPECT_FALSE(result.renamed);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(result.path, plan);
    EXPECT_EQ(contentOf(plan), "plan");
}

TEST_F(PackageRenameTest, ATakenTitleReplacesNothing)
{
    const QString plan = makePackage(QStringLiteral("Plan.cvpx"), "plan");
    const QString taken = makePackage(QStringLiteral("Budget.cvpx"), "budget");
    // An empty folder is taken too: a plain rename would replace it.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Empty.cvpx"))));
    for (const QString& title : {QStringLiteral("Budget"), QStringLiteral("Empty")}) {
        SCOPED_TRACE(title.toStdString());
        const TitleRules::RenameResult result = renamePackage(plan, title, QStringLiteral("cvpx"));
        EXPECT_FALSE(result.renamed);
        EXPECT_FALSE(result.error.isEmpty());
        // After a refusal the path still names the old package, so a caller can go on using it.
        EXPECT_EQ(result.path, plan);
    }
    // Contents are compared after both attempts, because a wrong replacement could leave the
    // folder names looking right.
    EXPECT_EQ(contentOf(plan), "plan");
    EXPECT_EQ(contentOf(taken), "budget");
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Empty.cvpx"))).isEmpty());
}

TEST_F(PackageRenameTest, BadTitlesNeverMoveThePackage)
{
    const QString plan = makePackage(QStringLiteral("Plan.cvpx"), "plan");
    // The subfolder really exists, so "sub/Plan" would be a possible move if the slash in the
    // title were let through.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("sub"))));
    for (const QString& title : {QString(), QStringLiteral("sub/Plan"), QStringLiteral(".."), QStringLiteral(".Plan"),
                                 QStringLiteral("a\x01")}) {
        SCOPED_TRACE(title.toStdString());
        const TitleRules::RenameResult result = renamePackage(plan, title, QStringLiteral("cvpx"));
        EXPECT_FALSE(result.renamed);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(contentOf(plan), "plan");
    // Hidden entries are listed as well, otherwise a package moved to ".Plan.cvpx" would go
    // unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("Plan.cvpx"), QStringLiteral("sub")}));
}

TEST_F(PackageRenameTest, AFailedMoveIsReported)
{
    // A package that is gone (moved away by someone else).
    const TitleRules::RenameResult gone =
        renamePackage(folder.filePath(QStringLiteral("Gone.cvpx")), QStringLiteral("Budget"), QStringLiteral("cvpx"));
    EXPECT_FALSE(gone.renamed);
    EXPECT_FALSE(gone.error.isEmpty());
    // The failed move must not leave anything behind under the new name.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Budget.cvpx"))));
}

// Run as a user whom the folder's permissions bind (the superuser's child
// becomes "nobody"), so that the folder really refuses the move.
TEST_F(PackageRenameTest, AReadOnlyFolderIsReported)
{
    // The package sits in a folder of its own inside the temporary one, so ownership and
    // permissions can be changed there without touching the temporary folder itself.
    const QString inner = folder.filePath(QStringLiteral("locked"));
    const QString plan = makePackage(QStringLiteral("locked/Plan.cvpx"), "plan");
    const QString draft = inner + QStringLiteral("/Draft.cvpx");
    // Comes after the package is made, so the folder handed over already contains it. Where that
    // is impossible the test is skipped, as the superuser would get past the lock.
    if (!UnprivilegedChild::handOver(inner))
        GTEST_SKIP() << "the superuser cannot give the folder to the user nobody here";

    // Expectations that fail in a child process are not counted by the parent's test, so the body
    // returns its findings as text. An empty text means success.
    const UnprivilegedChild::Outcome outcome = UnprivilegedChild::run([&]() -> QString {
        // The folder takes a move while it is writable: the refusal below
        // comes from the lock alone.
        const TitleRules::RenameResult first = renamePackage(plan, QStringLiteral("Draft"), QStringLiteral("cvpx"));
        if (!first.renamed)
            return QStringLiteral("the move in the writable folder failed: ") + first.error;
        // Moving an entry needs write permission on the folder that holds it, and 0555 takes that
        // away while still allowing the folder to be read and entered.
        if (::chmod(QFile::encodeName(inner).constData(), 0555) != 0)
            return QStringLiteral("the folder could not be locked");
        const TitleRules::RenameResult result = renamePackage(draft, QStringLiteral("Budget"), QStringLiteral("cvpx"));
        // Collected rather than returned at once, so one run reports everything that is wrong with
        // the refusal.
        QStringList failures;
        if (result.renamed)
            failures << QStringLiteral("the package was moved in the read-only folder");
        if (result.error.isEmpty())
            failures << QStringLiteral("the refusal came without a message");
        // The first move succeeded, so the package now lies at Draft.cvpx, and the refused move
        // must still report that path.
        if (result.path != draft)
            failures << QStringLiteral("the package is said to be at ") + result.path;
        return failures.join(u'\n');
    });
    ::chmod(QFile::encodeName(inner).constData(), 0755);
    // The folder is made writable again before this early exit, so the temporary folder can be
    // deleted on either way out.
    if (!outcome.notRun.isEmpty())
        GTEST_SKIP() << outcome.notRun.toStdString();
    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    // Looks at the disk from the parent, independently of what the child reported: the package is
    // whole under the name of the first move.
    EXPECT_EQ(contentOf(draft), "plan");
    EXPECT_FALSE(QFileInfo::exists(inner + QStringLiteral("/Budget.cvpx")));
}
