#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <QVariantMap>

#include <memory>

// The few per-user settings that live outside documents (collapsed inspector
// sections, outline column state, window frames), stored with QSettings
// under the keys the program names.
class UserDefaults {
public:
    // Backed by the application's native settings store.
    UserDefaults();
    // Backed by an INI file of its own (tests, portable set-ups).
    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();

    static UserDefaults& standard();
    // Points `standard()` at an INI file from now on (tests).
    static void useFileForStandard(const QString& iniPath);

    bool contains(const QString& key) const;
    void remove(const QString& key);

    bool boolForKey(const QString& key, bool fallback = false) const;
    void setBool(const QString& key, bool value);
    double doubleForKey(const QString& key, double fallback = 0.0) const;
    void setDouble(const QString& key, double value);
    qint64 integerForKey(const QString& key, qint64 fallback = 0) const;
    void setInteger(const QString& key, qint64 value);
    QString stringForKey(const QString& key, const QString& fallback = QString()) const;
    void setString(const QString& key, const QString& value);
    QList<QVariantMap> arrayOfDictionariesForKey(const QString& key) const;
    void setArrayOfDictionaries(const QString& key, const QList<QVariantMap>& value);

    void synchronize();

private:
    std::unique_ptr<QSettings> m_settings;
};
