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

    ArchiveIssues() = default;
    // `maxListMembers`: how many list members may be read in all.
    explicit ArchiveIssues(quint64 maxListMembers)
        : m_maxListMembers(maxListMembers)
    {
    }

    // An archive may refer to one object from many places, so a few
    // kilobytes of lists of lists could stand for billions of values. Each
    // list member read is charged; past the budget nothing more is read and
    // the archive is refused.
    bool charge(quint64 members)
    {
        m_members += members;
        if (m_members > m_maxListMembers)
            m_exhausted = true;
        return !m_exhausted;
    }
    bool exhausted() const { return m_exhausted; }

private:
    QStringList m_issues;
    qsizetype m_count = 0;
    quint64 m_maxListMembers = 20'000'000;
    quint64 m_members = 0;
    bool m_exhausted = false;
};
