#pragma once

#include "ArchiveIssues.h"
#include "KeyedValue.h"

#include <QStringList>

#include <optional>
#include <vector>

// Reads the keyed values of one archived object. A value of the wrong type,
// or an object of a class the key does not allow, reads as missing (the
// key's default then applies) and is reported; nothing and a missing key
// read as missing without a report.
class ArchiveDecoder {
public:
    ArchiveDecoder(const KeyedCompound& coder, ArchiveIssues& issues)
        : m_coder(coder)
        , m_issues(issues)
    {
    }

    ArchiveIssues& issues() const { return m_issues; }
    // The key holds something (not nothing).
    bool contains(const QString& key) const { return !m_coder.value(key).isNull(); }

    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<bool> flag(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<double> date(const QString& key) const;
    std::optional<DateComponents> components(const QString& key) const;

    // Lists: nothing when the key holds no list; members of the wrong type
    // are left out and reported.
    std::optional<std::vector<qint64>> integers(const QString& key) const;
    std::optional<std::vector<double>> reals(const QString& key) const;
    std::optional<std::vector<bool>> flags(const QString& key) const;
    std::optional<QStringList> texts(const QString& key) const;
    std::optional<std::vector<DateComponents>> componentsList(const QString& key) const;
    const KeyedCompound* list(const QString& key) const;

    // An object of `className` under the key, or nothing.
    const KeyedCompound* object(const QString& key, const QString& className) const;
    // The objects of `className` in the list under the key, in order.
    std::optional<std::vector<const KeyedCompound*>> objects(const QString& key, const QString& className) const;
    const KeyedCompound* dictionary(const QString& key) const;

    // Reports a value of the wrong type under the key.
    void wrongType(const QString& key, const char* expected) const;

private:
    const KeyedValue* present(const QString& key) const;

    const KeyedCompound& m_coder;
    ArchiveIssues& m_issues;
};
