#pragma once

#include <QString>
#include <QStringList>

// The lines an import or export writes about what it left out or changed,
// for the import log a document keeps.
class MSPLog {
public:
    void add(const QString& line) { m_lines.append(line); }
    const QStringList& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

// Logging is optional for the conversions; no log means nobody asked.
inline void logLine(MSPLog* log, const QString& line)
{
    if (log)
        log->add(line);
}
