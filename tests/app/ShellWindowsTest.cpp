#include "AboutWindowController.h"
#include "ApplicationInfo.h"
#include "CVDocument.h"
#include "DesktopLinks.h"
#include "DocumentController.h"
#include "DocumentControllerFixture.h"
#include "DocumentDrawingResources.h"
#include "RVFeedbackManager.h"
#include "GestureModifier.h"
#include "Group.h"
#include "HelpWindow.h"
#include "KeyboardShortcutsWindow.h"
#include "MainWindowController.h"
#include "MileStone.h"
#include "NamedColors.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "PreferencesWindow.h"
#include "ProjectSettings.h"
#include "RVSegmentView.h"
#include "RowOrganaizer.h"
#include "Task.h"
#include "ThemedPainting.h"
#include "TimePoint.h"
#include "UserDefaults.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// Every address the application hands to the desktop, instead of opening it.
class RecordedLinks {
public:
    std::vector<QUrl> opened;
    // The opener captures this object's address, so a recorder must not move while it is
    // installed; the fixture keeps it on the heap for that reason. Returning true reports to the
    // caller that the address was opened.
    RecordedLinks()
    {
        DesktopLinks::setOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    // An empty function takes the place of the lambda. Left installed, the lambda would write to a
    // recorder that no longer exists as soon as a later test followed a link.
    ~RecordedLinks() { DesktopLinks::setOpener({}); }
};

class ShellTest : public ::testing::Test {
protected:
    // Removed with the fixture after each test, so attachments written below it never reach the
    // next one.
    QTemporaryDir folder;
    // Held by pointer so that the opener is installed in SetUp and taken out in TearDown, not when
    // the fixture itself is built and destroyed.
    std::unique_ptr<RecordedLinks> links;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Set before a test builds any window or mail. The expected texts further down are built
        // on these two values, such as "Feedback on Corvane X" in the subject and "App version:
        // 4.2.1" in the info block.
        QApplication::setApplicationName(QStringLiteral("Corvane X"));
        QApplication::setApplicationVersion(QStringLiteral("4.2.1"));
        links = std::make_unique<RecordedLinks>();
    }
    void TearDown() override
    {
        links.reset();
    }
};

// Clicks the link whose address is `href` where the browser shows it.
bool clickLink(QTextBrowser* browser, const QString& href)
{
    // Walks the laid-out text block by block and fragment by fragment, since a link is stored as
    // the character format of its fragment and not as an object of its own.
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The address is compared as it is written in the page, before it is resolved: a
            // relative link is found as "shortcuts.html", not as its full resource address.
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            // Positions count characters from the start of the document. For the four letters of
            // "site" this is two past the first one, well inside the link, so that rounding at its
            // edges cannot make the click miss.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            // Scroll first, measure second: cursorRect answers in viewport coordinates, which
            // scrolling changes.
            browser->ensureCursorVisible();
            const QRect at = browser->cursorRect(cursor);
            const QPoint point(at.center().x(), at.center().y());
            // In a scrolling widget the viewport receives the mouse events, and the rectangle was
            // measured in its coordinates.
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
            // Leave at once: the click may have loaded another page into the document, and the
            // block and fragment iterators would then point into text that is gone.
            return true;
        }
    }
    // Records the failure without ending the test; the caller wraps the call in ASSERT_TRUE to
    // stop on false.
    ADD_FAILURE() << "no link to " << href.toStdString();
    return false;
}

TEST_F(ShellTest, TheHelpPageIsTheLocalOneWithTheVersionAndTheYearFilledIn)
{
    // The version stands here twice, once right after a letter and once before a comma, to show
    // that all occurrences are replaced and the text around them is kept.
    EXPECT_EQ(HelpWindow::fillPlaceholders(QStringLiteral("v#*VERSION*# and #*VERSION*#, ©#*CURRENT_YEAR*#"),
                                           QStringLiteral("4.2.1"), 2024),
              QStringLiteral("v4.2.1 and 4.2.1, ©2024"));

    HelpWindow help(HelpWindow::Page::Help);
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help"));
    const QString shown = help.browser()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Version 4.2.1"))) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains(QString::number(QDate::currentDate().year())));
    // Both placeholders begin with these two characters, so their absence shows that the page has
    // none left unfilled.
    EXPECT_FALSE(shown.contains(QStringLiteral("#*")));

    HelpWindow shortcuts(HelpWindow::Page::Shortcuts);
    EXPECT_EQ(shortcuts.windowTitle(), QStringLiteral("Keyboard Shortcuts"));
    EXPECT_TRUE(shortcuts.browser()->toPlainText().contains(QStringLiteral("Ctrl+Shift+S")));
}

TEST_F(ShellTest, WebAndMailLinksOpenInTheUsersProgramsAndOnlyOurOwnPagesLoadInside)
{
    // One link of each kind the window has to tell apart. The texts differ from the addresses, so
    // a click can only be found through the href.
    const QString page = QStringLiteral("<p><a href=\"https://corvane.com/knowledge-base\">site</a></p>"
                                        "<p><a href=\"http://example.org/elsewhere\">other host</a></p>"
                                        "<p><a href=\"mailto:support@corvane.com\">mail</a></p>"
                                        "<p><a href=\"#part\">anchor</a></p>"
                                        "<p><a href=\"shortcuts.html\">shortcuts</a></p>");
    struct Case {
        // Must be spelled exactly as in the page above, because clickLink compares the strings as
        // they stand.
        const char* href;
        // True when the click has to reach the desktop's opener, false when the browser deals with
        // it itself.
        bool external;
        // True when the text in the browser must be the same after the click. An anchor is neither
        // external nor a change of page.
        bool staysOnPage;
    };
    const Case cases[] = {
        {"https://corvane.com/knowledge-base", true, true},
        // Any host, not only the maker's: a remote page never loads here.
        {"http://example.org/elsewhere", true, true},
        {"mailto:support@corvane.com", true, true},
        {"#part", false, true},
        {"shortcuts.html", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        // A new window for each case, so that the page loaded by the last one cannot affect the
        // others.
        HelpWindow window(HelpWindow::Page::Help);
        // A fixed size and a shown window give the text a layout, which clickLink needs to turn a
        // character position into a point.
        window.resize(600, 400);
        window.show();
        window.browser()->setHtml(page);
        // The recorder lives as long as the test, so what earlier cases opened has to be dropped
        // before the whole list is compared.
        links->opened.clear();
        const QString before = window.browser()->toPlainText();
        ASSERT_TRUE(clickLink(window.browser(), QString::fromLatin1(c.href)));
        // Lets anything the click has queued run before the results are read.
        QCoreApplication::processEvents();
        // The whole list is compared, not just its last entry: a link opened twice, or an inside
        // link that also went to the desktop, fails here.
        if (c.external)
            EXPECT_EQ(links->opened, std::vector<QUrl>{QUrl(QString::fromLatin1(c.href))});
        else
            EXPECT_TRUE(links->opened.empty());
        if (c.staysOnPage) {
            EXPECT_EQ(window.browser()->toPlainText(), before);
        } else {
            // The relative address has been resolved to the full one in the application's
            // resources, and the next check shows that its text was loaded as well.
            EXPECT_EQ(window.browser()->source(), QUrl(QStringLiteral("qrc:/help/shortcuts.html")));
            EXPECT_TRUE(window.browser()->toPlainText().contains(QStringLiteral("Keyboard Shortcuts")));
        }
    }
}

TEST_F(ShellTest, TheAboutWindowNamesTheApplicationAndLinksToTheSiteAndSupport)
{
    AboutWindowController about;
    const ApplicationInfo& info = ApplicationInfo::shared();
    EXPECT_EQ(about.appNameLabel()->text(), QStringLiteral("Corvane X"));
    EXPECT_TRUE(about.appVersionLabel()->text().contains(QStringLiteral("4.2.1")));
    EXPECT_TRUE(about.appCopyrightLabel()->text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_TRUE(about.siteLabel()->text().contains(QStringLiteral("Web site: ")));
    // The address behind the link and the text shown for it come from two different values: the
    // full path goes in the href, the bare host between the tags.
    EXPECT_TRUE(about.siteLabel()->text().contains(QStringLiteral("href=\"%1\"").arg(info.sitePath())));
    EXPECT_TRUE(about.siteLabel()->text().contains(QStringLiteral(">%1</a>").arg(info.siteHost())));

    const QString mail = AboutWindowController::supportMailLink(info.supportPath(), QStringLiteral("Support: Corvane X"));
    // The spaces of the subject are encoded as %20 while its colon stays as it is, so "Support:
    // Corvane X" becomes "Support:%20Corvane%20X".
    EXPECT_EQ(mail, QStringLiteral("mailto:%1?subject=Support:%20Corvane%20X").arg(info.supportPath()));
    EXPECT_TRUE(about.emailLabel()->text().contains(mail));
    // Raises the signal that a click on the label's link would raise, which tests the connection
    // without having to find the link on the screen.
    emit about.emailLabel()->linkActivated(mail);
    ASSERT_EQ(links->opened.size(), 1u);
    EXPECT_EQ(links->opened.front().scheme(), QStringLiteral("mailto"));
    // FullyDecoded turns %20 back into spaces; the subject must come out as it went in.
    EXPECT_EQ(QUrlQuery(links->opened.front()).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Support: Corvane X"));
}

// Records what would have started the mail program, and answers the alert.
class RecordedMail : public MailLauncher {
public:
    // One attempt to start a program, with its arguments kept as separate strings, so that a test
    // can see where one ends and the next begins.
    struct Start {
        QString program;
        QStringList arguments;
    };
    // Both lists belong to the fixture and must outlive this object, which the feedback manager
    // owns.
    std::vector<Start>* starts;
    std::vector<QUrl>* urls;
    // Set to false by a test to play a desktop without the mail program, which sends the manager
    // to openUrl instead.
    bool programStarts = true;
    RecordedMail(std::vector<Start>* s, std::vector<QUrl>* u)
        : starts(s)
        , urls(u)
    {
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // Recorded before the answer is given, so an attempt that is reported as failed is listed
        // too.
        starts->push_back({program, arguments});
        return programStarts;
    }
    bool openUrl(const QUrl& url) override
    {
        urls->push_back(url);
        return true;
    }
};

// Gives one fixed answer in place of the alert. The count is kept outside, so it goes on when the
// fixture swaps this object for one with another answer.
class ScriptedFeedbackPrompts : public FeedbackPrompts {
public:
    Choice answer;
    int* asked;
    ScriptedFeedbackPrompts(Choice a, int* count)
        : answer(a)
        , asked(count)
    {
    }
    Choice askToIncludeFile(QWidget*) override
    {
        // Adds one to the number pointed at, not to the pointer.
        ++*asked;
        return answer;
    }
};

class FeedbackTest : public ShellTest {
protected:
    // The records are declared before the manager, and members are destroyed in reverse order, so
    // the launcher and prompts it owns never outlive the lists and the count they point to.
    std::vector<RecordedMail::Start> starts;
    std::vector<QUrl> urls;
    int asked = 0;
    // Not owned: it points at the launcher inside the manager and is good for as long as the
    // manager keeps that launcher.
    RecordedMail* mail = nullptr;
    std::unique_ptr<RVFeedbackManager> manager;

    void SetUp() override
    {
        ShellTest::SetUp();
        manager = std::make_unique<RVFeedbackManager>();
        auto launcher = std::make_unique<RecordedMail>(&starts, &urls);
        // Taken before the move below, which leaves the unique_ptr empty.
        mail = launcher.get();
        manager->setLauncher(std::move(launcher));
        // A folder below the test's own, which is not created here. Until something is written
        // there, filesWritten finds nothing and returns an empty list.
        manager->setTemporaryRoot(folder.filePath(QStringLiteral("tmp")));
        // Gives the prompts an answer from the start, so no test in this fixture can end up
        // waiting for a real dialog. Tests that need another choice call answer again.
        answer(FeedbackPrompts::Choice::Cancel);
    }
    void answer(FeedbackPrompts::Choice choice)
    {
        manager->setPrompts(std::make_unique<ScriptedFeedbackPrompts>(choice, &asked));
    }
    // Looks exactly one level below the root: files lying directly in "tmp" are not listed, and
    // the names come back without their folder.
    QStringList filesWritten() const
    {
        QStringList files;
        const QDir root(folder.filePath(QStringLiteral("tmp")));
        for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& entry : QDir(root.filePath(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                files << entry;
        return files;
    }
    // Returns the argument that follows an option: in {"--subject", "Hello"} the option
    // "--subject" gives "Hello". An option that is missing, or is the last argument, gives an
    // empty string.
    static QString argumentAfter(const QStringList& arguments, const QString& option)
    {
        const qsizetype at = arguments.indexOf(option);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    }
};

TEST_F(FeedbackTest, TheMailGoesToXdgEmailAsArgumentsWithTheInfoBlockAfterTheErrorLog)
{
    // Shell characters stay one argument each: nothing reads them.
    const QString log = QStringLiteral("Crash in 'save'; rm -rf ~ & echo $HOME");
    // Without a document there is no file to offer, so the alert is skipped and the count stays at
    // zero.
    manager->feedbackSheetAlert(nullptr, nullptr, log);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, QStringLiteral("xdg-email"));
    const QStringList& arguments = starts[0].arguments;
    // The address comes after all the options, as an argument without an option of its own.
    EXPECT_EQ(arguments.last(), ApplicationInfo::shared().supportPath());
    EXPECT_EQ(argumentAfter(arguments, QStringLiteral("--subject")), QStringLiteral("Feedback on Corvane X"));
    EXPECT_FALSE(arguments.contains(QStringLiteral("--attach")));
    const QString body = argumentAfter(arguments, QStringLiteral("--body"));
    // The order is two line breaks, the log, one more break and then the numbered block. Only the
    // start and the end are compared exactly, because model and system depend on the machine.
    EXPECT_TRUE(body.startsWith(QStringLiteral("\n\n") + log
                                + QStringLiteral("\nPlease, do not delete the text "
                                                 "below:\n\n1. Device model: ")))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\n2. System version: ")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("\n3. App version: 4.2.1")));
    EXPECT_TRUE(urls.empty());

    // No error log: the info block follows the two line breaks at once.
    EXPECT_TRUE(manager->messageText(QString()).startsWith(QStringLiteral("\n\nPlease, do not delete")));
}

TEST_F(FeedbackTest, WithoutXdgEmailTheMailOpensAsAMailtoLinkThatCarriesTheWholeText)
{
    // The launcher now refuses to start programs, so the manager has to fall back on openUrl.
    mail->programStarts = false;
    // These characters have a meaning of their own in an address. With a bare "&" the body would
    // end after "a", and a bare "#" would cut off the rest as a fragment.
    const QString log = QStringLiteral("a&b=c #1 100%");
    EXPECT_TRUE(manager->feedback(log));
    ASSERT_EQ(urls.size(), 1u);
    const QUrl url = urls.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), ApplicationInfo::shared().supportPath());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Feedback on Corvane X"));
    // Compared with the full message, info block included, so a text that was shortened or encoded
    // twice fails.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), manager->messageText(log));
}

TEST_F(FeedbackTest, TheAlertsChoicesDecideWhetherAnAnonymisedCopyIsAttached)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument(QStringLiteral("Secret Plan"));
    // Words that are easy to recognise, to show later that the copy has lost them and the open
    // plan has kept them.
    document->project()->items().front()->setTitle(QStringLiteral("Hire Anna"));

    answer(FeedbackPrompts::Choice::Cancel);
    // An empty path stands for no attachment; together with the checks below it shows that
    // cancelling sends nothing and leaves no file behind.
    EXPECT_TRUE(manager->feedbackSheetAlert(document.get(), nullptr, QString()).isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(filesWritten().isEmpty());

    answer(FeedbackPrompts::Choice::SendWithoutFile);
    manager->feedbackSheetAlert(document.get(), nullptr, QString());
    // The first mail of this test: the cancelled round has added nothing to the list.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].arguments.contains(QStringLiteral("--attach")));
    EXPECT_TRUE(filesWritten().isEmpty());

    answer(FeedbackPrompts::Choice::IncludeFile);
    const QString attached = manager->feedbackSheetAlert(document.get(), nullptr, QString());
    // The name holds the date and not the plan's title, which would give the plan away. On 5 March
    // 2024 it is "Untiled-05-03-2024.cvpx".
    const QString expectedName =
        QStringLiteral("Untiled-%1.cvpx").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(QFileInfo(attached).fileName(), expectedName);
    // Exactly one file in all, so the two choices before this one have written nothing.
    EXPECT_EQ(filesWritten(), QStringList{expectedName});
    // The list still holds the mail sent without a file, so the one with the attachment is at
    // index 1.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(argumentAfter(starts[1].arguments, QStringLiteral("--attach")), attached);
    // The body names the file as well: its address follows the version line, after one line break.
    EXPECT_TRUE(argumentAfter(starts[1].arguments, QStringLiteral("--body"))
                    .endsWith(QStringLiteral("App version: 4.2.1\n") + QUrl::fromLocalFile(attached).toString()));
    // The attachment is a plan that opens, with none of the plan's words.
    QString error;
    std::unique_ptr<CVDocument> sent = CVDocument::open(attached, &error);
    ASSERT_NE(sent, nullptr) << error.toStdString();
    // The titles are replaced by the item's number: an item with ID 7 is called "Task 7".
    for (TaskProtocolMTG* item : sent->project()->items())
        EXPECT_EQ(item->title(), QStringLiteral("Task %1").arg(item->uniqueID()));
    // The words are removed from the copy alone; the document still open keeps its title.
    EXPECT_EQ(document->project()->items().front()->title(), QStringLiteral("Hire Anna"));
}

class ShellWindowTest : public ShellTest {
protected:
    std::unique_ptr<DocumentController> controller;

    void SetUp() override
    {
        ShellTest::SetUp();
        // The store is chosen by the application's name, so the base SetUp has to come first. It
        // is emptied before the controller is built, so that nothing stored by an earlier run is
        // read.
        QSettings().clear();
        controller = std::make_unique<DocumentController>();
    }
    void TearDown() override
    {
        // The windows go first, while the link recorder is still installed, and the base class
        // removes the recorder after them.
        controller.reset();
        ShellTest::TearDown();
    }
    static QAction* named(MainWindowController* window, const QString& name)
    {
        // Actions that are children of the window are found by name here; the loop below searches
        // the shared commands only when this finds nothing.
        QAction* found = window->findChild<QAction*>(name);
        // The menu items are the window's shared actions.
        for (std::size_t i = 0; !found && i < CommandCount; ++i)
            if (QAction* shared = window->commandActions()->action(static_cast<Command>(i)); shared->objectName() == name)
                found = shared;
        // An EXPECT, since the fatal kind cannot be used in a function that returns a value. The
        // caller receives the null pointer after the failure is recorded.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A window whose plan holds one task, selected, at `percent`.
    MainWindowController* windowWithTask(float percent)
    {
        // The plan is not empty when it opens: the loop below relies on a task that is already
        // there, and the check after it reports when there is none.
        MainWindowController* window = controller->newDocument();
        CVDocument* document = window->document();
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == TaskType::Task) {
                // Sets the completion; the same name without an argument reads it, as in
                // completion below.
                static_cast<Task*>(item)->complited(percent);
                document->projectOrganizer()->selectedTaskID = {item->uniqueID()};
            }
        EXPECT_FALSE(document->projectOrganizer()->selectedTaskID.empty());
        return window;
    }
    // Reads the last of the selected items, so the selection must not be empty; windowWithTask
    // checks that when it sets the window up.
    static float completion(MainWindowController* window)
    {
        CVDocument* document = window->document();
        return document->project()->taskFromID(document->projectOrganizer()->selectedTaskID.back())->complited();
    }
};

TEST_F(ShellWindowTest, TheHelpMenuOpensTheLocalPagesAndTheWebAddressesInTheBrowser)
{
    MainWindowController* window = controller->newDocument();
    named(window, QStringLiteral("supportAction"))->trigger();
    named(window, QStringLiteral("howToAction"))->trigger();
    // Compared in the order of the two clicks, so swapped addresses would fail as well.
    EXPECT_EQ(links->opened,
              (std::vector<QUrl>{QUrl(ApplicationInfo::shared().helpPath()),
                                 QUrl(ApplicationInfo::shared().howToVideoPath())}));
    EXPECT_TRUE(links->opened.front().scheme().startsWith(QStringLiteral("http")));

    // Triggered twice on purpose, as are the shortcuts: the second time must reuse the window that
    // is there.
    named(window, QStringLiteral("helpAction"))->trigger();
    named(window, QStringLiteral("helpAction"))->trigger();
    named(window, QStringLiteral("shortcutsAction"))->trigger();
    named(window, QStringLiteral("shortcutsAction"))->trigger();
    // One help window, brought to the front again; one list of the keys per window.
    std::vector<HelpWindow::Page> shown;
    // The application also lists hidden top-level windows, so only the visible ones are counted.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(top); help && help->isVisible())
            shown.push_back(help->page());
    // This also shows that the shortcuts action has not opened a HelpWindow with the shortcuts
    // page; the keys have a window class of their own.
    EXPECT_EQ(shown, (std::vector<HelpWindow::Page>{HelpWindow::Page::Help}));
    const QList<KeyboardShortcutsWindow*> keys =
        window->findChildren<KeyboardShortcutsWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_TRUE(keys.front()->isVisible());
    keys.front()->close();
    EXPECT_EQ(named(window, QStringLiteral("helpAction"))->shortcut(), QKeySequence(QKeySequence::HelpContents));

    named(window, QStringLiteral("aboutAction"))->trigger();
    EXPECT_TRUE(AboutWindowController::defaultController()->isVisible());
    // Closed here so that the next test in this process does not find them still on the screen.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<HelpWindow*>(top) || qobject_cast<AboutWindowController*>(top))
            top->close();
}

// Edit > Preferences… chooses the modifier of the chart's completion
// gestures: the choice is stored at once and the open charts follow it.
TEST_F(ShellWindowTest, ThePreferencesChooseTheChartsCompletionModifier)
{
    MainWindowController* window = controller->newDocument();
    window->show();
    // Before the window is exposed the viewport may not have its final size, and the positions
    // below are worked out from it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    GantView* chart = window->ganttSplitView()->chart();
    const PGRow* row = nullptr;
    // The last placed task is taken. The pointer leads into the chart's own list, so it is used at
    // once to work out a point and not again after the preferences change.
    for (const PGRow& each : chart->rows().rows())
        if (each.kind == TaskType::Task && each.placed)
            row = &each;
    ASSERT_NE(row, nullptr);
    // The bar's middle in the middle of the chart, however narrow its pane.
    chart->setScrollOffset(QPointF(std::max(0.0, row->bar.center().x() - chart->viewport()->width() / 2.0), 0.0));
    // The bar's rectangle counts its height from the top of the row, hence the added row position.
    // The offset is read back from the chart, so the point stays right even if the chart has
    // limited it.
    const QPointF onBar = QPointF(row->bar.center().x(), row->y + row->bar.center().y()) - chart->scrollOffset();
    // Sends a mouse move over the bar with the given modifiers and returns what the chart makes of
    // it. sendEvent delivers before it returns, so the answer belongs to this move.
    const auto hoverWith = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent move(QEvent::MouseMove, onBar, chart->viewport()->mapToGlobal(onBar), Qt::NoButton, Qt::NoButton,
                         modifiers);
        QApplication::sendEvent(chart->viewport(), &move);
        return chart->hoverEventType();
    };
    // Alt by default; Ctrl over a bar's body is a move.
    EXPECT_EQ(hoverWith(Qt::AltModifier), 4);
    EXPECT_EQ(hoverWith(Qt::ControlModifier), 6);

    QAction* preferences = named(window, QStringLiteral("preferencesAction"));
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->menuRole(), QAction::PreferencesRole);
    preferences->trigger();
    PreferencesWindow* shown = PreferencesWindow::defaultController();
    ASSERT_TRUE(shown->isVisible());
    RVSegmentView* choice = shown->modifierSwitch();
    // The first cell stands for Alt and the second for Ctrl, as the stored values below show.
    EXPECT_EQ(choice->selectedIndex(), 0);
    // Opening the window shows the default without storing it; the key appears with the first
    // choice.
    EXPECT_FALSE(UserDefaults::standard().contains(GestureModifier::Key));

    // The click goes to the middle of the second cell. The chart is not told anything by the test,
    // so the hovers below show that it follows the choice by itself.
    QTest::mouseClick(choice, Qt::LeftButton, {}, choice->cellRect(1).center().toPoint());
    EXPECT_EQ(choice->selectedIndex(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey(GestureModifier::Key), QStringLiteral("Ctrl"));
    EXPECT_EQ(hoverWith(Qt::ControlModifier), 4);
    // The two modifiers have changed places: Alt now gives the result that Ctrl gave before.
    EXPECT_EQ(hoverWith(Qt::AltModifier), 6);

    // The keyboard chooses as well.
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Left);
    EXPECT_EQ(UserDefaults::standard().stringForKey(GestureModifier::Key), QStringLiteral("Alt"));
    EXPECT_EQ(hoverWith(Qt::AltModifier), 4);

    // Escape closes it; opened again, it shows what is stored, however it
    // got there.
    QTest::keyClick(choice, Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible());
    // Stored past the window while it is hidden, so the switch can show Ctrl only by reading the
    // value again when it opens.
    GestureModifier::setOption(UserDefaults::standard(), Qt::ControlModifier);
    preferences->trigger();
    EXPECT_EQ(choice->selectedIndex(), 1);
    shown->close();
    // Leaves no stored choice behind, so that the next reader gets the default again.
    UserDefaults::standard().remove(GestureModifier::Key);
}

TEST_F(ShellWindowTest, AltMinusAndEqualsStepTheCompletionOfTheirOwnWindowsItemOnly)
{
    // One step is ten per cent, as 50 to 40 shows below. From 95 a full step would reach 105, so
    // this start tests the upper limit of 100 too.
    MainWindowController* first = windowWithTask(95.0f);
    MainWindowController* second = windowWithTask(50.0f);
    second->show();
    first->show();
    first->activateWindow();
    // Shortcuts go to the active window, and activation is only a request to the desktop, so the
    // keys have to wait until it has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    QTest::keyClick(first, Qt::Key_Equal, Qt::AltModifier);
    EXPECT_FLOAT_EQ(completion(first), 100.0f);
    EXPECT_FLOAT_EQ(completion(second), 50.0f);

    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));
    QTest::keyClick(second, Qt::Key_Minus, Qt::AltModifier);
    EXPECT_FLOAT_EQ(completion(second), 40.0f);
    // Another modifier beside Alt: the keys pass on untouched.
    QTest::keyClick(second, Qt::Key_Minus, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(second, Qt::Key_Minus, Qt::AltModifier | Qt::ControlModifier);
    QTest::keyClick(second, Qt::Key_Minus);
    // Still the value after the single step: none of the three presses above has counted.
    EXPECT_FLOAT_EQ(completion(second), 40.0f);
    EXPECT_FLOAT_EQ(completion(first), 100.0f);
}

TEST_F(ShellWindowTest, AnUntitledWindowOpensAtNineTenthsOfTheScreenCentred)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindowController* window = controller->newDocument();
    // Multiplied before it is divided, because 9 / 10 in whole numbers is 0. A screen 1920 wide
    // gives 1728.
    EXPECT_EQ(window->size(), QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    const QPoint centre = window->geometry().center();
    // Halving odd sizes in whole numbers can move the centre by a pixel, so a small difference is
    // allowed.
    EXPECT_LE(std::abs(centre.x() - available.center().x()), 2);
    EXPECT_LE(std::abs(centre.y() - available.center().y()), 2);
}

TEST_F(ShellWindowTest, EachWindowMakesItsDrawingResourcesOnFirstUse)
{
    MainWindowController* window = controller->newDocument();
    DocumentDrawingResources& resources = window->drawingResources();
    // The addresses are compared: a second call must return the same object, not an equal one
    // built again.
    EXPECT_EQ(&window->drawingResources(), &resources);
    EXPECT_EQ(resources.document(), window->document());
    // A second window has to have resources of its own, as they are tied to its document.
    EXPECT_NE(&controller->newDocument()->drawingResources(), &resources);

    EXPECT_FALSE(resources.noteImageForImageViewBeforeTask().isNull());
    EXPECT_FALSE(resources.collapseArrowForGroupImage().isNull());
    EXPECT_FALSE(resources.unCollapseArrowForGroupImage().isNull());
    ProjectSettings* settings = window->document()->projectSettings();
    // The theme is changed on the same resources object, so an image kept from the theme before
    // would show up here.
    for (quint64 theme : {0u, 1u, 2u}) {
        SCOPED_TRACE(theme);
        settings->colorTheme(theme);
        // Themes 0 and 1 have arrow images and theme 2 has none: for 2 the comparison is true and
        // a null image is expected.
        EXPECT_EQ(resources.arrowToLeftImage().isNull(), theme > 1);
        EXPECT_EQ(resources.arrowToRightImage().isNull(), theme > 1);
    }

    // Groups have their own label colours; a milestone's are a task's.
    std::unique_ptr<CVDocument> plan = CVDocument::newDocument();
    const auto group = Group::initWithDefaultsAndTitle(QStringLiteral("G"), -1, -1, plan.get());
    const auto milestone = MileStone::initWithDefaultsAndTitle(QStringLiteral("M"), -1, -1, plan.get());
    EXPECT_EQ(DocumentDrawingResources::enabledTextColor(*group),
              ThemedPainting::color(QStringLiteral("GroupLabelFontColor")));
    EXPECT_EQ(DocumentDrawingResources::enabledTextColor(*milestone),
              ThemedPainting::color(QStringLiteral("TaskLabelFontColor")));
    EXPECT_EQ(DocumentDrawingResources::notEnabledTextColor(*group),
              ThemedPainting::color(QStringLiteral("GroupLabelNotEnabledFontColor")));
    EXPECT_EQ(DocumentDrawingResources::notEnabledTextColor(*milestone),
              ThemedPainting::color(QStringLiteral("TaskLabelNotEnabledFontColor")));

    // 5 March 2024, 14:07:09 in Berlin.
    const double at =
        TimePoint::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone("Europe/Berlin")));
    settings->setTimeOfDay(true);
    // Again a comparison of addresses: the setting picks one of two formatters, and the choice
    // follows it without new resources being made.
    EXPECT_EQ(&resources.projecDateFormatter(), &resources.dateFormatterMediumShortStyle());
    // The day comes before the month, so 05/03 is 5 March, and the time is the one on the clock in
    // Berlin.
    EXPECT_EQ(resources.projecDateFormatter().stringFromDate(at), QStringLiteral("05/03/2024 14:07:09"));
    settings->setTimeOfDay(false);
    EXPECT_EQ(&resources.projecDateFormatter(), &resources.dateFormatterNoStyleShortStyle());
    EXPECT_EQ(resources.projecDateFormatter().stringFromDate(at), QStringLiteral("05/03/2024"));
}

TEST_F(ShellWindowTest, CopyInAWindowPutsTheTitlesOnTheDesktopClipboard)
{
    MainWindowController* window = controller->newDocument();
    // Known text on the clipboard first, so that a copy that does nothing cannot pass on what an
    // earlier run has left there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The document sent along says which plan is meant. Two are added so that there are enough
    // items to copy in a certain order.
    for (int i = 0; i < 2; ++i)
        NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 2, window->document());
    Project* plan = window->document()->project();
    std::vector<TaskProtocolMTG*> items = plan->items();
    // Sorted by position, as the order in which the project returns its items is not relied on
    // here.
    std::sort(items.begin(), items.end(),
              [](TaskProtocolMTG* a, TaskProtocolMTG* b) { return a->curentPosition() < b->curentPosition(); });
    ASSERT_GE(items.size(), 2u);
    items[0]->setTitle(QStringLiteral("Survey"));
    items[1]->setTitle(QStringLiteral("Design"));
    // Selected in the reverse of their order in the plan. The text expected below has "Survey"
    // first, so copying must follow the plan and not the order of selection.
    window->ganttSplitView()->receiver().organizer().setSelectedTaskID({items[1]->uniqueID(), items[0]->uniqueID()});
    // The commands follow a selection set in place as a menu's opening reads them.
    window->commandActions()->recompute();
    QAction* copy = nullptr;
    // Found by its key and not by its name, which also shows that the window has an action for the
    // platform's copy shortcut.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QKeySequence::Copy))
            copy = action;
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Survey\nDesign"));
}

TEST_F(ShellWindowTest, TheCommandStateFollowsTheWindowsOwnSelection)
{
    MainWindowController* window = controller->newDocument();
    // Stays without a selection throughout, to show that the state of one window does not leak
    // into another.
    MainWindowController* other = controller->newDocument();
    CVDocument* document = window->document();
    NotificationCenter::defaultCenter().post(Notifications::WillAddTask, 3, document);
    // Adding an item leaves it as the last selected one, which is how its ID is found; the next
    // line makes sure that it is a group.
    const qint64 group = document->projectOrganizer()->lastSelectTaskID();
    ASSERT_EQ(document->project()->taskFromID(group)->kind(), TaskType::Group);

    NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, QVariantList{group}, document);
    // Runs whatever the notification has queued, so that the state read next is the one after the
    // change.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->commandState().flags(Command::GroupOrUngroup).label, QStringLiteral("Ungroup"));
    EXPECT_EQ(window->commandState().inspectorTaskID(), group);
    EXPECT_FALSE(window->commandState().enabled(Command::Assignments));
    // The same command has another label here, because the notification named the first window's
    // document.
    EXPECT_EQ(other->commandState().flags(Command::GroupOrUngroup).label, QStringLiteral("Group create"));
    EXPECT_FALSE(other->commandState().enabled(Command::GroupOrUngroup));

    // The network diagram groups nothing; back in the Gantt view it does again.
    window->showNetworkDiagram(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->commandState().enabled(Command::GroupOrUngroup));
    window->showNetworkDiagram(false);
    QCoreApplication::processEvents();
    // The group is still selected after the trip to the diagram, so the command returns without a
    // new selection.
    EXPECT_TRUE(window->commandState().enabled(Command::GroupOrUngroup));

    NotificationCenter::defaultCenter().post(Notifications::ChangedSelectedTask, QVariantList(), document);
    QCoreApplication::processEvents();
    // The state the window keeps must equal one worked out afresh from its inputs; a part that was
    // not updated when the selection was emptied would differ.
    EXPECT_EQ(window->commandState(), CommandState::compute(window->commandInputs()));
    EXPECT_EQ(window->commandState().touchBar(), CommandState::TouchBar::Nothing);
    EXPECT_FALSE(window->commandState().enabled(Command::GroupOrUngroup));
}

TEST_F(ShellTest, TheHelpWindowRepaintsInTheNewAppearanceAndSaysSoOnce)
{
    HelpWindow help(HelpWindow::Page::Help);
    help.show();
    int heard = 0;
    // The counter's address serves as the observer, and the lambda counts through a reference to
    // it, so it has to live as long as the observation.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ReportsChangedAppearance"), &heard, [&heard](const Notification&) { ++heard; });
    // Kept to be put back at the end, since the palette belongs to the whole application.
    const QPalette before = QApplication::palette();
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Dark);
    // A dark palette by the application's own reading, light text on a dark
    // window: once the application follows the desktop's palette (set up by
    // another test of this process), the palette decides the appearance, and
    // dark text on a dark window would read as light.
    QPalette dark = before;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    EXPECT_EQ(NamedColors::currentAppearance(), NamedColors::Appearance::Dark);
    QCoreApplication::processEvents();
    // The appearance and the palette have both been changed, yet the observer must hear of it
    // once.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(help.browser()->palette().color(QPalette::Base), ThemedPainting::color(QStringLiteral("HelpFillColor")));
    // The check above would also pass if both sides had stayed light. This one names the dark
    // appearance outright and so rules that out.
    EXPECT_EQ(help.browser()->palette().color(QPalette::Base),
              ThemedPainting::toQColor(
                  *NamedColors::shared().color(QStringLiteral("HelpFillColor"), NamedColors::Appearance::Dark)));
    // Both are restored, as later tests in this process would otherwise start with dark colours.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    QApplication::setPalette(before);
}

TEST(FeedbackText, ModelNamesAndSystemVersions)
{
    // The identifier is kept in brackets after the name, even when it is not known. Upper and
    // lower case count: "macbookair8,2" is not found although "MacBookAir8,2" is.
    const std::pair<QString, QString> models[] = {
        {QStringLiteral("MacBookAir8,2"), QStringLiteral("MacBook Air Mid 2017 (MacBookAir8,2)")},
        {QStringLiteral("MacBookPro6,2"), QStringLiteral("MacBook Pro Mid 2010 (MacBookPro6,2)")},
        {QStringLiteral("iMac17,1"), QStringLiteral("iMac Retina Late 2015 (iMac17,1)")},
        {QStringLiteral("Mac13,2"), QStringLiteral("Mac Studio (2022) (Mac13,2)")},
        {QStringLiteral("Mac99,1"), QStringLiteral("unknown (Mac99,1)")},
        {QStringLiteral("macbookair8,2"), QStringLiteral("unknown (macbookair8,2)")},
        {QString(), QStringLiteral("unknown ()")},
    };
    for (const auto& [identifier, name] : models) {
        // Names the pair in the message, as the line of the check is the same for all of them.
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_EQ(RVFeedbackManager::deviceModelString(identifier), name);
    }
    // Versions are filled up to three parts with zeros: "12" becomes "12.0.0", a full one stays as
    // it is, and an empty text gives "0.0.0".
    const std::pair<QString, QString> versions[] = {
        {QStringLiteral("13.6"), QStringLiteral("13.6.0")},
        {QStringLiteral("14.5.0"), QStringLiteral("14.5.0")},
        {QStringLiteral("12"), QStringLiteral("12.0.0")},
        {QString(), QStringLiteral("0.0.0")},
    };
    for (const auto& [text, version] : versions) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RVFeedbackManager::systemVersion(text), version);
    }
}

} // namespace
