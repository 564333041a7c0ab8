#include "ProjectTitleNumbers.h"

#include "Project.h"
#include "TaskProtocolMTG.h"

namespace {

// "word n" split into the word and n (written in plain decimal without a
// leading zero); false for any other title.
bool splitNumberedTitle(const QString& title, QString& word, qint64& number)
{
    const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
    const qsizetype digits = title.size() - space - 1;
    if (space < 0 || digits < 1 || digits > 18 || title.at(space + 1) == QLatin1Char('0'))
        return false;
    qint64 n = 0;
    for (qsizetype i = space + 1; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    word = title.left(space);
    number = n;
    return true;
}

} // namespace

void ProjectTitleNumbers::note(const QString& title, int delta) const
{
    QString word;
    qint64 number = 0;
    if (!m_valid || !splitNumberedTitle(title, word, number))
        return;
    InUse& inUse = m_numbers[word];
    int& count = inUse.taken[number];
    count += delta;
    // A title leaves only after it came: the index follows every item.
    Q_ASSERT(count >= 0);
    if (count <= 0) {
        inUse.taken.erase(number);
        inUse.firstFree = std::min(inUse.firstFree, number);
    }
}

QString ProjectTitleNumbers::newTaskName(const QString& word) const
{
    if (!m_valid) {
        m_numbers.clear();
        m_valid = true;
        for (const TaskProtocolMTG* item : m_project.items())
            note(item->title(), 1);
    }
    InUse& inUse = m_numbers[word];
    while (inUse.taken.count(inUse.firstFree))
        ++inUse.firstFree;
    const qint64 counter = m_project.taskCurID();
    const qint64 number = inUse.firstFree < counter ? inUse.firstFree : counter + 1;
    return word + QLatin1Char(' ') + QString::number(number);
}
