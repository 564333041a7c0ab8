#pragma once

#include <QStringList>

// What a reader passed over in an archive it could still read: values of
// the wrong type or class, records of unknown kinds. Shown to the user after
// a load; a hostile file cannot make the list grow without end.
class ArchiveIssues {
public:
    static constexpr qsizetype MaxReported = 100;

    void report(const QString& issue)
    {
        ++m_count;
        if (m_issues.size() < MaxReported)
            m_issues.append(issue);
    }
    const QStringList& issues() const { return m_issues; }
    // All reported, also those past the list's limit.
    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

private:
    QStringList m_issues;
    qsizetype m_count = 0;
};
