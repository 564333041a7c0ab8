/*
 * Checks how a document's settings start out, turn seconds and money into text, announce their
 * edits, and survive being stored and loaded. The editing tests go through the setters and then
 * compare the getters with the notifications a small recorder gathered for one document. The
 * loading tests go through the archive record, and the plan tests read the effect on tasks and
 * groups. Seconds are the common unit: the effort unit table turns them into working hours and
 * days, so one changed entry alters the text of an untouched task. Table cases that edit settings
 * each get a fresh document.
 */
#include "ModelFixture.h"

#include <functional>

namespace {

// Records each post of some names for one document, with what the settings
// held at that moment.
class SettingsPosts {
public:
    // The probe runs when a notification arrives, not when the recorder is built, so each entry
    // shows the value of that moment. An empty probe is allowed and leaves nothing after the "@".
    SettingsPosts(const DocumentIdentity* document, std::function<QString()> probe)
    {
        // The callbacks capture this, so the recorder must stay at one address while it listens.
        // The braced list also fixes which names can show up in posts; a test can only prove the
        // absence of a name listed here.
        for (const QString& name : {Notifications::UndoManagerAddChanges, Notifications::ReloadAllRowsInGantView,
                                    Notifications::RefrashLockAllDrawNotifications,
                                    Notifications::ReloadAllInGantView, Notifications::ReloadAllResourceView})
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, document, probe](const Notification& n) {
                    // The notification centre is shared by the documents, so posts about another
                    // document have to be dropped here.
                    if (n.concerns(document))
                        posts.append(n.name() + QLatin1Char('@') + (probe ? probe() : QString()));
                }));
    }
    QStringList posts;

private:
    // Declared after posts, so the tokens are destroyed first and the list still exists while they
    // go.
    std::vector<ObserverToken> m_tokens;
};

TEST(ProjectSettingsTest, ANewDocumentStartsWithTheDefaults)
{
    InMemoryDocument document;
    const ProjectSettings& settings = *document.projectSettings();
    EXPECT_EQ(settings.verticalScale(), 30.0f);
    EXPECT_EQ(settings.verticalScaleIOS(), 30.0f);
    EXPECT_EQ(settings.horisontalScale(), 29.03783f);
    EXPECT_EQ(settings.timeMode(), TimeMode::Day);
    EXPECT_EQ(settings.granuality(), DetailingModeExact);
    EXPECT_EQ(settings.colorTheme(), 1u);
    EXPECT_TRUE(settings.timeOfDay());
    EXPECT_FALSE(settings.showGroupBackground());
    EXPECT_EQ(settings.leftLabelInfo(), 0u);
    EXPECT_EQ(settings.rightLabelInfo(), 0u);
    EXPECT_EQ(settings.leftLabelPrefix(), 0u);
    EXPECT_EQ(settings.positon(), QPointF(0, 0));
    // Seconds of working time for each unit key. Key 3 is an eight-hour day (8 * 3600 = 28800),
    // key 4 is five such days, key 5 is four times key 4, and key 6 is twelve times key 5.
    EXPECT_EQ(settings.effortUnitConversions(),
              (QMap<int, double>{{2, 3600}, {3, 28800}, {4, 144000}, {5, 576000}, {6, 6912000}}));
    // Keys 2 and 3 are the hours and days of the unit table, so a new document writes 36000
    // seconds as "1d 2h" and leaves weeks out.
    const QMap<int, bool> hoursAndDays{{0, false}, {1, false}, {2, true}, {3, true},
                                       {4, false}, {5, false}, {6, false}};
    EXPECT_EQ(settings.durationFormat(), hoursAndDays);
    EXPECT_EQ(settings.effortFormat(), hoursAndDays);
    ASSERT_NE(settings.calendar(), nullptr);
    EXPECT_TRUE(settings.calendar()->isBaseCalendar());
    // Under the C locale there is no currency of the user's.
    EXPECT_EQ(settings.currency().ISOcode(), Currency::initWithLocale(QLocale()).ISOcode());
}

// Each row names a formatter, an optional change to the settings, an amount in seconds and the
// exact text. The rows cover the default units first, then a changed format or day length.
TEST(ProjectSettingsTest, DurationEffortLagAndCalendarTexts)
{
    using Text = QString (ProjectSettings::*)(double) const;
    // Whole units are taken from the largest shown one down: 36000 is 28800 plus 2 * 3600, hence
    // "1d 2h". The smallest shown unit takes the fraction, so 9000 gives "2.5h", and with hours
    // hidden 36000 gives "1.25d". Zero still prints a unit, and a negative amount gets one minus
    // in front of the whole text.
    const Text duration = &ProjectSettings::parceDurationNSTimeInterval;
    // Effort texts follow the duration format, not the effort format. With weeks switched on only
    // for efforts, 172800 stays "6d" (172800 / 28800); setting both formats does bring in weeks.
    const Text effort = &ProjectSettings::parceEffortNSTimeInterval;
    // A lag carries its sign even when positive, and zero counts as positive: "+0h".
    const Text lag = &ProjectSettings::parceTimeBufferNSTimeInterval;
    // Here a day is 86400 seconds whatever the unit table says, so 90000 is "1d 1h", and 36000
    // stays "10h" even when a working day is ten hours long.
    const Text calendarTime = &ProjectSettings::parceTimeInterval;
    // Goes down to seconds on 24-hour days but has no weeks, so eight days read "8d".
    const Text allUnits = &ProjectSettings::parceTimeIntervalAll;
    // A real function that does nothing, because the loop calls setUp for each row and calling an
    // empty std::function would throw.
    const std::function<void(ProjectSettings&)> none = [](ProjectSettings&) {};
    const struct {
        const char* label;
        std::function<void(ProjectSettings&)> setUp;
        Text text;
        double seconds;
        const char* expected;
    } cases[] = {
        {"a day and two hours", none, duration, 36000, "1d 2h"},
        {"two and a half hours", none, duration, 9000, "2.5h"},
        {"one working day", none, duration, 28800, "1d"},
        {"nothing", none, duration, 0, "0h"},
        {"a negative duration", none, duration, -36000, "-1d 2h"},
        {"an effort reads like a duration", none, effort, 36000, "1d 2h"},
        {"only days shown", [](ProjectSettings& s) { s.setDurationFormat(2, false); }, duration, 36000, "1.25d"},
        {"a ten-hour working day",
         [](ProjectSettings& s) { s.setEffortUnitConversion(3, 36000); }, duration, 36000, "1d"},
        {"weeks for durations and efforts at once",
         [](ProjectSettings& s) { s.setDurationAndEffortFormat(4, true); }, effort, 144000 + 28800 + 3600,
         "1w 1d 1h"},
        {"the effort format does not change effort texts",
         [](ProjectSettings& s) { s.setEffortFormat(4, true); }, effort, 172800, "6d"},
        {"a lag", none, lag, 7200, "+2h"},
        {"no lag", none, lag, 0, "+0h"},
        {"a lead", none, lag, -7200, "-2h"},
        {"calendar time counts 24-hour days", none, calendarTime, 90000, "1d 1h"},
        {"calendar time ignores the working day",
         [](ProjectSettings& s) { s.setEffortUnitConversion(3, 36000); }, calendarTime, 36000, "10h"},
        {"all units but weeks", none, allUnits, 86400 + 3600 + 60 + 1, "1d 1h 1m 1s"},
        {"all units but weeks: eight days", none, allUnits, 8 * 86400, "8d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new document for each row keeps a changed format or day length from leaking into the
        // next one.
        InMemoryDocument document;
        ProjectSettings& settings = *document.projectSettings();
        c.setUp(settings);
        // The parentheses are needed: a call binds tighter than the pointer-to-member operator.
        EXPECT_EQ((settings.*c.text)(c.seconds), QString::fromUtf8(c.expected));
    }
}

// Three things vary between the setters: whether an undo snapshot is asked for, whether the
// document counts as edited, and the value itself. The rows show that the first two are
// independent; the colour theme takes an undo step without marking the document, the labels do the
// opposite, and the effort unit does neither.
TEST(ProjectSettingsTest, EditsTakeUndoStepsReloadAndMarkTheirDocument)
{
    const struct {
        const char* label;
        std::function<void(ProjectSettings&)> edit;
        std::function<QString(const ProjectSettings&)> value;
        const char* before;
        const char* after;
        // True when the setter posts UndoManagerAddChanges before it changes the value.
        bool undo;
        // True when the setter raises the change count of the document by one.
        bool marksEdited;
    } cases[] = {
        {"granularity", [](ProjectSettings& s) { s.granuality(DetailingModeHourly); },
         [](const ProjectSettings& s) { return QString::number(s.granuality()); }, "2", "1", true, true},
        {"colour theme", [](ProjectSettings& s) { s.colorTheme(3); },
         [](const ProjectSettings& s) { return QString::number(s.colorTheme()); }, "1", "3", true, false},
        {"currency", [](ProjectSettings& s) { s.setCurrency(Currency::initWithISOcode(QStringLiteral("EUR"))); },
         [](const ProjectSettings& s) { return s.currency().ISOcode(); }, "USD", "EUR", true, false},
        {"left label prefix", [](ProjectSettings& s) { s.leftLabelPrefix(3); },
         [](const ProjectSettings& s) { return QString::number(s.leftLabelPrefix()); }, "0", "3", false, true},
        {"left label", [](ProjectSettings& s) { s.setLeftLabelInfo(1); },
         [](const ProjectSettings& s) { return QString::number(s.leftLabelInfo()); }, "0", "1", false, true},
        {"right label", [](ProjectSettings& s) { s.setRightLabelInfo(6); },
         [](const ProjectSettings& s) { return QString::number(s.rightLabelInfo()); }, "0", "6", false, true},
        {"time of day", [](ProjectSettings& s) { s.setTimeOfDay(false); },
         [](const ProjectSettings& s) { return QString::number(s.timeOfDay()); }, "1", "0", false, true},
        {"group background", [](ProjectSettings& s) { s.setShowGroupBackground(true); },
         [](const ProjectSettings& s) { return QString::number(s.showGroupBackground()); }, "0", "1", false, true},
        {"effort unit", [](ProjectSettings& s) { s.setEffortUnitConversion(3, 36000); },
         [](const ProjectSettings& s) { return QString::number(s.effortUnitConversions().value(3)); }, "28800",
         "36000", false, false},
        {"duration and effort format", [](ProjectSettings& s) { s.setDurationAndEffortFormat(5, true); },
         [](const ProjectSettings& s) {
             // Both formats go into one text, so "11" is reached only if the single call changed
             // both of them.
             return QString::number(s.durationFormat().value(5)) + QString::number(s.effortFormat().value(5));
         },
         "00", "11", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TrackedDocument document;
        // The 42 is what an edit with an undo step must leave as the last edited task id; the 7
        // must not turn up there.
        document.projectOrganizer()->selectedTaskID = {7, 42};
        ProjectSettings& settings = *document.projectSettings();
        // A fixed starting currency makes the "before" value independent of the locale. It is set
        // before the recorder exists, so its own posts are not gathered.
        settings.setCurrency(Currency::initWithISOcode(QStringLiteral("USD")));
        // This must come after setCurrency, which takes an undo step itself and would overwrite
        // the -1. The -1 then shows whether the edit under test touched the id.
        document.project()->setLastTaskEditedID(-1);
        // The probe reads the settings again on each post, which is what tells a post sent before
        // the change from one sent after it.
        SettingsPosts posts(&document, [&] { return c.value(*document.projectSettings()); });

        c.edit(settings);

        EXPECT_EQ(c.value(settings), QString::fromUtf8(c.after));
        // The snapshot is taken while the old value still stands.
        QStringList expected;
        // For the colour theme the list becomes UndoManagerAddChanges@1, then
        // ReloadAllRowsInGantView@3: a snapshot taken after the change would show 3 twice.
        if (c.undo)
            expected << Notifications::UndoManagerAddChanges + QLatin1Char('@') + QString::fromUtf8(c.before);
        expected << Notifications::ReloadAllRowsInGantView + QLatin1Char('@') + QString::fromUtf8(c.after);
        // The whole list is compared, so an additional post, a missing one or a swapped order
        // fails.
        EXPECT_EQ(posts.posts, expected);
        EXPECT_EQ(document.project()->lastTaskEditedID(), c.undo ? 42 : -1);
        // The currency set during preparation does not count here, since that setter leaves the
        // change count alone.
        EXPECT_EQ(document.changes, c.marksEdited ? 1 : 0);
    }
}

TEST(ProjectSettingsTest, AnEditMarksItsOwnDocumentNotAnother)
{
    TrackedDocument front;
    TrackedDocument behind;
    // Both recorders listen at the same centre, so only the document named in each post keeps the
    // two lists apart.
    SettingsPosts frontPosts(&front, {});
    SettingsPosts behindPosts(&behind, {});

    behind.projectSettings()->setTimeOfDay(false);
    behind.projectSettings()->granuality(DetailingModeDaily);

    EXPECT_EQ(behind.changes, 2);
    EXPECT_EQ(front.changes, 0);
    EXPECT_TRUE(frontPosts.posts.isEmpty());
    // One reload for the time of day, then a snapshot and a reload for the granularity.
    EXPECT_EQ(behindPosts.posts.size(), 3);
    EXPECT_TRUE(front.projectSettings()->timeOfDay());
}

TEST(ProjectSettingsTest, FormatSettersReplaceTheDictionaryAndAnnounceBothKeys)
{
    InMemoryDocument document;
    ProjectSettings& settings = *document.projectSettings();
    // These locals are filled by reference from the callbacks below.
    QStringList announced;
    QVariantMap oldWeeks;
    QVariantMap newWeeks;
    // Only its address matters: it is the identity under which the observers are added and later
    // removed.
    int observer = 0;
    for (const QString& key : {QStringLiteral("durationFormat"), QStringLiteral("effortFormat")})
        settings.addSafeObserver(&observer, key, KeyValueObservingOptionOld | KeyValueObservingOptionNew,
                                 [&](const KeyValueChange& change) {
                                     announced << change.keyPath;
                                     // The change carries the dictionary as a variant map with
                                     // text keys, so unit 4 is looked up as "4".
                                     oldWeeks.insert(change.keyPath, change.oldValue.toMap().value("4"));
                                     newWeeks.insert(change.keyPath, change.newValue.toMap().value("4"));
                                 });
    // A copy taken before the edit. It must still say false for weeks afterwards, which shows that
    // the setter does not write into a dictionary already handed out.
    const QMap<int, bool> before = settings.durationFormat();

    settings.setDurationAndEffortFormat(4, true);

    // The single call announces two separate changes, durations first.
    EXPECT_EQ(announced, (QStringList{"durationFormat", "effortFormat"}));
    EXPECT_EQ(oldWeeks.value("durationFormat"), QVariant(false));
    EXPECT_EQ(newWeeks.value("durationFormat"), QVariant(true));
    EXPECT_EQ(oldWeeks.value("effortFormat"), QVariant(false));
    EXPECT_EQ(newWeeks.value("effortFormat"), QVariant(true));
    EXPECT_FALSE(before.value(4));
    EXPECT_EQ(settings.durationFormat(), settings.effortFormat());
    // The callbacks refer to locals that are destroyed before the document, so they are taken off
    // while those locals still exist.
    settings.removeSafeObserver(&observer, QStringLiteral("durationFormat"));
    settings.removeSafeObserver(&observer, QStringLiteral("effortFormat"));
}

// The values set here differ from those of a new document wherever the first test lists a default,
// so a setting that was not carried over shows up as its default.
TEST(ProjectSettingsTest, StoredSettingsComeBackExceptTheRowHeight)
{
    InMemoryDocument document;
    ProjectSettings& settings = *document.projectSettings();
    settings.setHorisontalScale(12.5f);
    settings.setVerticalScale(44.0f);
    // Given a value other than the plain vertical scale, so that the archive shows which of the
    // two it holds.
    settings.setVerticalScaleIOS(36.0f);
    settings.setTimeMode(TimeMode::Year);
    settings.setPositon(QPointF(0.1, 1234.5678));
    settings.granuality(DetailingModeDaily);
    settings.colorTheme(4);
    settings.setCurrency(Currency::initWithISOcode(QStringLiteral("JPY")));
    settings.setLeftLabelInfo(2);
    settings.setRightLabelInfo(8);
    settings.leftLabelPrefix(1);
    settings.setTimeOfDay(false);
    settings.setShowGroupBackground(true);
    settings.setEffortUnitConversion(3, 25200);
    // The two formats get different entries switched on, so a load that mixed them up or filled
    // both from one source would fail.
    settings.setDurationFormat(1, true);
    settings.setEffortFormat(6, true);
    settings.criticalPath().setEnabled(true);
    settings.criticalPath().setSlackLimit(2);
    PrintSettings landscape = PrintSettings::initWithDefault();
    landscape.nsOrintation = PrintSettings::Landscape;
    landscape.nsLeftMargin = 18;
    settings.setPrintSettings(landscape);

    const ProjectSettingsArchiveData stored = settings.archiveData();
    // The one vertical scale in the archive is the iOS value, 36 and not 44. That is why the
    // loaded verticalScale is back at its default of 30 while verticalScaleIOS keeps 36.
    EXPECT_EQ(stored.verticalScale, 36.0);
    const auto loaded = ProjectSettings::initWithFactoryObject(stored, &document);

    EXPECT_EQ(loaded->document(), &document);
    EXPECT_EQ(loaded->verticalScale(), 30.0f);
    EXPECT_EQ(loaded->verticalScaleIOS(), 36.0f);
    EXPECT_EQ(loaded->horisontalScale(), 12.5f);
    EXPECT_EQ(loaded->timeMode(), TimeMode::Year);
    // The scroll offset comes back with single precision.
    EXPECT_EQ(loaded->positon().x(), static_cast<double>(static_cast<float>(0.1)));
    // Neither number is exact in binary, so the expected value has to be narrowed to float in the
    // same way; comparing with the plain double would fail.
    EXPECT_EQ(loaded->positon().y(), static_cast<double>(static_cast<float>(1234.5678)));
    EXPECT_EQ(loaded->granuality(), DetailingModeDaily);
    EXPECT_EQ(loaded->colorTheme(), 4u);
    EXPECT_EQ(loaded->currency().ISOcode(), QStringLiteral("JPY"));
    EXPECT_EQ(loaded->leftLabelInfo(), 2u);
    EXPECT_EQ(loaded->rightLabelInfo(), 8u);
    EXPECT_EQ(loaded->leftLabelPrefix(), 1u);
    EXPECT_FALSE(loaded->timeOfDay());
    EXPECT_TRUE(loaded->showGroupBackground());
    EXPECT_EQ(loaded->effortUnitConversions(), settings.effortUnitConversions());
    EXPECT_EQ(loaded->durationFormat(), settings.durationFormat());
    EXPECT_EQ(loaded->effortFormat(), settings.effortFormat());
    // Guards the two comparisons above: they would prove little if both formats were equal.
    EXPECT_NE(loaded->durationFormat(), loaded->effortFormat());
    EXPECT_TRUE(loaded->criticalPathEnabled());
    EXPECT_EQ(loaded->criticalPath().slackLimit(), 2);
    // The nested critical path object has to be tied to the document passed in as well, not just
    // the settings.
    EXPECT_EQ(loaded->criticalPath().document(), &document);
    EXPECT_EQ(loaded->printSettings(), landscape);
    // The stored seven-hour day (7 * 3600 = 25200) is in use after loading, not merely kept in the
    // table.
    EXPECT_EQ(loaded->parceDurationNSTimeInterval(25200), QStringLiteral("1d"));
}

TEST(ProjectSettingsTest, MissingStoredValuesReadAsZeroExceptTheEffortFormat)
{
    InMemoryDocument document;
    // A record with nothing filled in stands for a file that lacks the values; only the fields set
    // below carry data.
    ProjectSettingsArchiveData stored;
    // Keys and values are stored as parallel lists. With three keys and two values, 2 and 3 are
    // paired and 4 has no partner.
    stored.durationFormatKeys = {2, 3, 4};
    stored.durationFormatValues = {true, false};
    // A 32-bit -1 as the older files wrote it.
    stored.timeMode = 0xFFFFFFFFll;
    const auto loaded = ProjectSettings::initWithFactoryObject(stored, &document);

    EXPECT_EQ(loaded->verticalScale(), 30.0f);
    EXPECT_EQ(loaded->horisontalScale(), 0.0f);
    // As a 64-bit number 0xFFFFFFFF is 4294967295, so loading has to read it as a signed 32-bit
    // value to get -1. Written back, it is -1 across all 64 bits.
    EXPECT_EQ(storedTimeMode(loaded->timeMode()), static_cast<quint64>(-1));
    // Empty effort lists fall back to the default format, whereas an empty unit table stays empty.
    EXPECT_EQ(loaded->effortFormat(), ProjectSettings::defaultEffortFormat());
    // Unpaired keys are dropped.
    EXPECT_EQ(loaded->durationFormat(), (QMap<int, bool>{{2, true}, {3, false}}));
    EXPECT_TRUE(loaded->effortUnitConversions().isEmpty());
    EXPECT_EQ(loaded->calendar(), nullptr);
    // A missing flag reads as false, although a new document starts with true here.
    EXPECT_FALSE(loaded->timeOfDay());
    EXPECT_FALSE(loaded->criticalPathEnabled());
    EXPECT_EQ(loaded->printSettings(), PrintSettings::initWithDefault());
    // An absent code stays empty; the locale is not asked for a substitute.
    EXPECT_EQ(loaded->currency().ISOcode(), QString());
}

TEST(ProjectSettingsTest, DateComponentsOfAnAmountOfSeconds)
{
    // Years count 365 days and months 30: 31536000 + 2 * 2592000 + 59.9 is one year, two months
    // and 59 seconds, the fraction being cut off rather than rounded. The sign is dropped, so a
    // negative amount gives positive parts, and 29 days stay days because they fall short of a
    // month.
    const struct {
        double seconds;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {-(86400 + 3600 + 60 + 1), 0, 0, 1, 1, 1, 1},
        {31536000 + 2 * 2592000 + 59.9, 1, 2, 0, 0, 0, 59},
        {29 * 86400 + 7200, 0, 0, 29, 2, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const DateComponents components = ProjectSettings::dateComponetsFrom(c.seconds);
        EXPECT_EQ(components.year, c.year);
        EXPECT_EQ(components.month, c.month);
        EXPECT_EQ(components.day, c.day);
        EXPECT_EQ(components.hour, c.hour);
        EXPECT_EQ(components.minute, c.minute);
        EXPECT_EQ(components.second, c.second);
        // Weeks are left unset rather than zero, so a caller can tell that no week was worked out.
        EXPECT_FALSE(components.weekOfYear.has_value());
    }
}

class SettingsInAPlanTest : public ModelTest {};

TEST_F(SettingsInAPlanTest, ItemTextsFollowTheUnitSettings)
{
    // Items ask the settings of their own document each time.
    Task* task = addTask();
    task->duration(36000);
    EXPECT_EQ(task->durationStringValue(), QStringLiteral("1d 2h"));
    // The task itself is not touched; its 36000 seconds are now exactly one ten-hour day.
    document.projectSettings()->setEffortUnitConversion(3, 36000);
    EXPECT_EQ(task->durationStringValue(), QStringLiteral("1d"));
    document.projectSettings()->setCurrency(Currency::initWithISOcode(QStringLiteral("EUR")));
    task->taskCost(1500);
    EXPECT_EQ(task->taskCostStringValue(), QStringLiteral("€1 500.00"));
}

TEST_F(SettingsInAPlanTest, AChangedCalendarReDatesThePlanWithoutAnUndoStep)
{
    Group* group = addGroup();
    Task* first = addTask(QStringLiteral("First"), group->uniqueID());
    Task* second = addTask(QStringLiteral("Second"));
    link(first, second);
    first->startDate(mon(8));
    ASSERT_EQ(first->startDate(), mon(8));

    // Mondays stop working.
    for (CVWeekDay& day : standard->weekDays())
        if (day.dayType() == 2)
            day.setIsDayWorking(false);
    // Created after the plan is built, so the posts of adding, linking and dating are not in the
    // list.
    SettingsPosts posts(&document, {});
    // The change is made directly on the calendar, so the settings have to be told before the plan
    // is dated again.
    document.projectSettings()->calendarWasChanged(standard);

    // With Monday gone the first task moves to Tuesday, its group follows it, and the linked
    // second task starts on Wednesday.
    EXPECT_EQ(first->startDate(), tue(8));
    EXPECT_EQ(group->startDate(), tue(8));
    EXPECT_EQ(second->startDate(), wed(8));
    // The recorder also listens for UndoManagerAddChanges, so its absence from this list is the
    // proof that no undo step was taken. The empty probe leaves a bare "@" after each name.
    EXPECT_EQ(posts.posts, (QStringList{Notifications::RefrashLockAllDrawNotifications + "@",
                                        Notifications::RefrashLockAllDrawNotifications + "@",
                                        Notifications::ReloadAllInGantView + "@",
                                        Notifications::ReloadAllResourceView + "@"}));
}

TEST(CurrencyTest, CostTexts)
{
    // Rounding comes before the sign and the grouping: 999.999 carries over to "1 000.00", and
    // -0.004 becomes zero and loses its minus. JPY has no decimals, so 1234.5 gives 1 235. CHF is
    // written as its code with a gap after it, while the symbols stand directly against the
    // number.
    const struct {
        const char* code;
        double amount;
        const char* expected;
    } cases[] = {
        {"USD", 1234567.891, "$1 234 567.89"},
        {"USD", 1234.5, "$1 234.50"},
        {"USD", -1234.5, "-$1 234.50"},
        {"USD", -0.004, "$0.00"},
        {"EUR", 999.999, "€1 000.00"},
        // The symbol the locales of the currency write.
        {"JPY", 1234.5, "￥1 235"},
        {"CHF", 100, "CHF 100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Currency::initWithISOcode(QString::fromUtf8(c.code)).stringLikeCostFromDouble(c.amount, QLocale::c()),
                  QString::fromUtf8(c.expected));
    }
}

TEST(CurrencyTest, TheUsersLocalePlacesTheSymbolButNotTheSeparators)
{
    // Where the locale sets the symbol apart, the gap is a no-break space, U+00A0, which looks
    // like a plain space in a failure message.
    const QString space = QString(QChar(0x00A0));
    // German usage would be 1.234,50, yet the expected text keeps the blank and the point. Only
    // the side of the symbol and the gap beside it follow the locale.
    const struct {
        QLocale locale;
        const char* code;
        double amount;
        QString expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "USD", -1234.5, QStringLiteral("-$1 234.50")},
        {QLocale(QLocale::German, QLocale::Germany), "EUR", 1234.5, QStringLiteral("1 234.50") + space + QStringLiteral("€")},
        {QLocale(QLocale::German, QLocale::Germany), "USD", 1234.5, QStringLiteral("1 234.50") + space + QStringLiteral("$")},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "EUR", 12, QStringLiteral("€") + space + QStringLiteral("12.00")},
        {QLocale(QLocale::Japanese, QLocale::Japan), "JPY", 1234.5, QString::fromUtf8("￥1 235")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "GBP", 0.5, QStringLiteral("£0.50")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.code);
        EXPECT_EQ(Currency::initWithISOcode(QString::fromUtf8(c.code)).stringLikeCostFromDouble(c.amount, c.locale),
                  c.expected);
    }
}

TEST(CurrencyTest, TheLocaleGivesTheCurrencyOrElseDollars)
{
    // The C locale belongs to no country and so has no currency of its own; dollars fill in.
    EXPECT_EQ(Currency::initWithLocale(QLocale::c()).ISOcode(), QStringLiteral("USD"));
    EXPECT_EQ(Currency::initWithLocale(QLocale(QLocale::German, QLocale::Germany)).ISOcode(), QStringLiteral("EUR"));
    EXPECT_EQ(Currency::initWithLocale(QLocale(QLocale::Japanese, QLocale::Japan)).ISOcode(), QStringLiteral("JPY"));
    // A stored code is kept as it is, even empty.
    EXPECT_EQ(Currency::initWithISOcode(QString()).ISOcode(), QString());
}

} // namespace
