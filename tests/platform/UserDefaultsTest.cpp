/*
 * Checks that settings stored under string keys come back from an ini file with their values
 * intact, that reads without a usable value return the caller's fallback, and that the shared
 * standard instance can be directed to a chosen file. Each test works in its own temporary folder.
 * To prove that values reached the file, a test synchronizes one object and reads through another
 * opened on the same path.
 */
#include "UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(UserDefaultsTest, ValuesSurviveReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.ini"));
    // Mixes strings, a fraction, a bool and an integer, and the second map lacks "hidden", so maps
    // of different shapes must survive together.
    const QList<QVariantMap> columns = {
        {{QStringLiteral("identifier"), QStringLiteral("title")}, {QStringLiteral("width"), 220.5},
         {QStringLiteral("hidden"), false}},
        {{QStringLiteral("identifier"), QStringLiteral("start")}, {QStringLiteral("width"), 90}},
    };
    {
        // The inner scope ends this object before the path is opened again, so the reads below go
        // through a fresh one.
        UserDefaults defaults(path);
        defaults.setBool(QStringLiteral("ShowSectionTaskInfo"), true);
        defaults.setDouble(QStringLiteral("Scale"), 29.03783);
        // 2^40 does not fit in 32 bits, so a narrowing anywhere on the way would change it.
        defaults.setInteger(QStringLiteral("Count"), Q_INT64_C(1) << 40);
        defaults.setString(QStringLiteral("NSFileSystemFileNumberFrame_1234"), QStringLiteral("10 20 800 600"));
        // The slash, backslash and percent sequence could be taken for a group separator or an
        // escape; the key must come back as one flat name.
        defaults.setString(QStringLiteral("a/b\\c%2F"), QStringLiteral("flat"));
        defaults.setArrayOfDictionaries(QStringLiteral("CVNSOtlineViewState"), columns);
        defaults.synchronize();
    }
    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("ShowSectionTaskInfo")));
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("Scale")), 29.03783);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Count")), Q_INT64_C(1) << 40);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("NSFileSystemFileNumberFrame_1234")), QStringLiteral("10 20 800 600"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("a/b\\c%2F")), QStringLiteral("flat"));
    // Splitting the key at its slash would have made an entry or group called "a".
    EXPECT_FALSE(defaults.contains(QStringLiteral("a")));
    const QList<QVariantMap> read = defaults.arrayOfDictionariesForKey(QStringLiteral("CVNSOtlineViewState"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].value(QStringLiteral("identifier")).toString(), QStringLiteral("title"));
    EXPECT_EQ(read[0].value(QStringLiteral("width")).toDouble(), 220.5);
    EXPECT_FALSE(read[0].value(QStringLiteral("hidden")).toBool());
    EXPECT_EQ(read[1].value(QStringLiteral("width")).toInt(), 90);
}

TEST(UserDefaultsTest, MissingOrMistypedValuesGiveTheFallback)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("ShowSectionTaskInfo")));
    // The fallback is true here because a plain false could not be told from an ignored fallback.
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("ShowSectionTaskInfo"), true));
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("Missing"), 7.5), 7.5);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("Missing"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(defaults.arrayOfDictionariesForKey(QStringLiteral("Missing")).isEmpty());

    defaults.setString(QStringLiteral("Count"), QStringLiteral("not a number"));
    // The key exists, but its text does not convert, so the result is the fallback 3 and not 0.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Count"), 3), 3);
    defaults.remove(QStringLiteral("Count"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("Count")));
}

TEST(UserDefaultsTest, StandardDefaultsCanBePointedAtAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("standard.ini"));
    // Comes before the calls to standard() in this test, so that they write to the temporary file.
    UserDefaults::useFileForStandard(path);
    UserDefaults::standard().setBool(QStringLiteral("ShowSectionResources"), true);
    UserDefaults::standard().synchronize();
    EXPECT_TRUE(UserDefaults(path).boolForKey(QStringLiteral("ShowSectionResources")));
}

} // namespace
