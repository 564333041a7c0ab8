/*
 * Reads and writes typed settings through one QSettings object, passing each key through storedKey
 * so that reads, writes and removals agree on the stored name. The shared instance is created on
 * first use, unless useFileForStandard has put an INI-backed one in place before. A key with no
 * value gives the caller's fallback, or an empty list.
 */
#include "UserDefaults.h"

namespace {

// QSettings reads '/' and '\' in a key as a group path; the program's keys
// are flat names, so those two characters are kept literally.
QString storedKey(const QString& key)
{
    QString stored = key;
    // The percent sign goes first, or the escapes added below would be escaped again. "a/b"
    // becomes "a%2Fb", while a key already spelled "a%2Fb" becomes "a%252Fb", so the two stay
    // apart.
    stored.replace(QLatin1Char('%'), QLatin1String("%25"));
    stored.replace(QLatin1Char('/'), QLatin1String("%2F"));
    stored.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return stored;
}

std::unique_ptr<UserDefaults>& standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

} // namespace

// QSettings finds its store by the organisation and application names set on QCoreApplication, so
// those must be set before this runs.
UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>())
{
}

UserDefaults::UserDefaults(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    auto& instance = standardInstance();
    if (!instance)
        instance = std::make_unique<UserDefaults>();
    return *instance;
}

void UserDefaults::useFileForStandard(const QString& iniPath)
{
    // The previous instance is destroyed here, so a reference obtained earlier from standard()
    // must not be used afterwards.
    standardInstance() = std::make_unique<UserDefaults>(iniPath);
}

bool UserDefaults::contains(const QString& key) const
{
    return m_settings->contains(storedKey(key));
}

void UserDefaults::remove(const QString& key)
{
    m_settings->remove(storedKey(key));
}

bool UserDefaults::boolForKey(const QString& key, bool fallback) const
{
    return m_settings->value(storedKey(key), fallback).toBool();
}

void UserDefaults::setBool(const QString& key, bool value)
{
    m_settings->setValue(storedKey(key), value);
}

double UserDefaults::doubleForKey(const QString& key, double fallback) const
{
    bool ok = false;
    const double value = m_settings->value(storedKey(key)).toDouble(&ok);
    // A missing key and a value that doesn't read as a number both end in the fallback.
    return ok ? value : fallback;
}

void UserDefaults::setDouble(const QString& key, double value)
{
    m_settings->setValue(storedKey(key), value);
}

qint64 UserDefaults::integerForKey(const QString& key, qint64 fallback) const
{
    bool ok = false;
    const qint64 value = m_settings->value(storedKey(key)).toLongLong(&ok);
    return ok ? value : fallback;
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    m_settings->setValue(storedKey(key), value);
}

QString UserDefaults::stringForKey(const QString& key, const QString& fallback) const
{
    const QVariant value = m_settings->value(storedKey(key));
    return value.isValid() ? value.toString() : fallback;
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    m_settings->setValue(storedKey(key), value);
}

QList<QVariantMap> UserDefaults::arrayOfDictionariesForKey(const QString& key) const
{
    QList<QVariantMap> dictionaries;
    const QVariantList stored = m_settings->value(storedKey(key)).toList();
    for (const QVariant& entry : stored) {
        // Entries that can't become dictionaries are dropped, so the result can be shorter than
        // the stored list.
        if (entry.canConvert<QVariantMap>())
            dictionaries.append(entry.toMap());
    }
    return dictionaries;
}

void UserDefaults::setArrayOfDictionaries(const QString& key, const QList<QVariantMap>& value)
{
    QVariantList stored;
    stored.reserve(value.size());
    for (const QVariantMap& dictionary : value)
        stored.append(dictionary);
    m_settings->setValue(storedKey(key), stored);
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}
