/*
 * Gathers log messages so that repeated ones share one entry. Adding a line or a note looks up the
 * entry for its kind and text, makes it if needed, and raises its count; notes also keep a few
 * examples. Text is put together only when the lines are asked for, in the order the entries were
 * first written.
 */
#include "MSPLog.h"

// A new entry starts with count 0, which the caller raises. The reference holds only until the
// next new entry, since the vector may move its elements.
MSPLog::Entry& MSPLog::entry(Kind kind, const QString& text)
{
    // Plain lines and counted notes of the same text are told apart.
    const QString key = QString::number(int(kind)) + u':' + text;
    const auto found = m_index.constFind(key);
    if (found != m_index.cend())
        return m_entries[*found];
    // Must come before the entry is added: the size at this point is the index it will get.
    m_index.insert(key, m_entries.size());
    Entry& added = m_entries.emplace_back();
    added.kind = kind;
    added.text = text;
    added.time = QDateTime::currentDateTimeUtc();
    return added;
}

void MSPLog::add(const QString& line)
{
    ++entry(Kind::Line, line).count;
}

void MSPLog::noteUID(const QString& what, qint64 uid)
{
    Entry& noted = entry(Kind::UIDs, what);
    // Compares the count before raising it, so the first five are named and the sixth is only
    // counted.
    if (noted.count++ < ShownExamples)
        noted.examples.append(QString::number(uid));
}

void MSPLog::noteText(const QString& what, const QString& example)
{
    Entry& noted = entry(Kind::Texts, what);
    // An empty example still raises the count and so uses up one of the five places.
    if (noted.count++ < ShownExamples && !example.isEmpty())
        noted.examples.append(QStringLiteral("\"%1\"").arg(example.left(40)));
}

// Seven notes give "text: 7 (UIDs 1, 2, 3, 4, 5, …)." and a single one "text: 1 (UID 1)."
QString MSPLog::rendered(const Entry& entry)
{
    if (entry.kind == Kind::Line)
        return entry.count == 1 ? entry.text : QStringLiteral("%1 (%2 times)").arg(entry.text).arg(entry.count);
    QString text = QStringLiteral("%1: %2").arg(entry.text).arg(entry.count);
    if (entry.examples.isEmpty())
        return text + u'.';
    QString examples = entry.examples.join(QStringLiteral(", "));
    if (entry.count > entry.examples.size())
        examples += QStringLiteral(", …");
    if (entry.kind == Kind::UIDs)
        examples.prepend(entry.count == 1 ? QStringLiteral("UID ") : QStringLiteral("UIDs "));
    return text + QStringLiteral(" (%1).").arg(examples);
}

QStringList MSPLog::lines() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_entries.size()));
    for (const Entry& entry : m_entries)
        lines.append(rendered(entry));
    return lines;
}

QList<QDateTime> MSPLog::times() const
{
    QList<QDateTime> times;
    times.reserve(qsizetype(m_entries.size()));
    for (const Entry& entry : m_entries)
        times.append(entry.time);
    return times;
}
