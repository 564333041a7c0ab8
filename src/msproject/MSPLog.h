#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The lines an import or export writes about what it left out or changed,
// for the import log a document keeps, each with the time it was first
// written. A file may hold the same fault a hundred thousand times: a line
// written again is kept once with the number of times, and a change noted
// for many elements is one line with their count and the first few of them.
class MSPLog {
public:
    // How many of the elements a counted line names.
    static constexpr int ShownExamples = 5;

    void add(const QString& line);
    // `what` happened to the element with this UID; one line tells how often
    // and names the first UIDs.
    void noteUID(const QString& what, qint64 uid);
    // The same with the element named by a text of its own (a date that
    // does not read), or, when it is empty, by nothing.
    void noteText(const QString& what, const QString& example = {});

    QStringList lines() const;
    // The time of each line, in the lines' order.
    QList<QDateTime> times() const;
    bool isEmpty() const { return m_entries.empty(); }

private:
    enum class Kind { Line, UIDs, Texts };
    struct Entry {
        Kind kind = Kind::Line;
        QString text;
        qint64 count = 0;
        QStringList examples;
        QDateTime time;
    };
    Entry& entry(Kind kind, const QString& text);
    static QString rendered(const Entry& entry);

    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index;
};

// Logging is optional for the conversions; no log means nobody asked.
inline void logLine(MSPLog* log, const QString& line)
{
    if (log)
        log->add(line);
}
inline void logUID(MSPLog* log, const QString& what, qint64 uid)
{
    if (log)
        log->noteUID(what, uid);
}
inline void logText(MSPLog* log, const QString& what, const QString& example = {})
{
    if (log)
        log->noteText(what, example);
}
