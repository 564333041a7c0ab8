#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <unordered_map>

class Project;

// The numbers the items' titles "word n" take, by word, with the least
// number that may be free: what a new item's default title is drawn from.
// Made on demand from the project's items and kept up to date while items
// come, go and are renamed; a title of any other form counts for nothing.
class ProjectTitleNumbers {
public:
    explicit ProjectTitleNumbers(const Project& project)
        : m_project(project)
    {
    }
    ProjectTitleNumbers(const ProjectTitleNumbers&) = delete;
    ProjectTitleNumbers& operator=(const ProjectTitleNumbers&) = delete;

    // A title no item carries yet: the word and the first number from 1 up
    // to the item id counter that no title takes, else one more than the
    // counter.
    QString newTaskName(const QString& word) const;
    // An item with the title came (+1) or went (-1).
    void note(const QString& title, int delta) const;
    void titleChanged(const QString& old, const QString& title)
    {
        note(old, -1);
        note(title, 1);
    }
    // The items were replaced as a whole: the index is made again when next
    // asked.
    void invalidate() { m_valid = false; }

private:
    struct InUse {
        std::map<qint64, int> taken;
        qint64 firstFree = 1;
    };
    const Project& m_project;
    mutable std::unordered_map<QString, InUse> m_numbers;
    mutable bool m_valid = false;
};
