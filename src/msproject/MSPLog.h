#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The lines an import or export writes about what it left out or changed,
// for the import log a document keeps, each with the time it was written.
class MSPLog {
public:
    void add(const QString& line)
    {
        m_lines.append(line);
        m_times.append(QDateTime::currentDateTimeUtc());
    }
    const QStringList& lines() const { return m_lines; }
    // The time of each line, in the lines' order.
    const QList<QDateTime>& times() const { return m_times; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
    QList<QDateTime> m_times;
};

// Logging is optional for the conversions; no log means nobody asked.
inline void logLine(MSPLog* log, const QString& line)
{
    if (log)
        log->add(line);
}
