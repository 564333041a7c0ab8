#pragma once

#include <QString>

#include <functional>
#include <vector>

class Project;

// The general pasteboard as the commands see it: plain text goes through a
// writer the application installs (the desktop's clipboard), so the
// commands run and are tested without one.
class Pasteboard {
public:
    using Writer = std::function<void(const QString&)>;

    // Installs the writer; nothing (the start) drops what is written.
    static void setWriter(Writer writer);
    static void writePlainText(const QString& text);

    // The titles of the copied items, each item once, in outline order,
    // one line each and no line feed after the last; ids without an item
    // drop out.
    static QString copiedTitles(const Project& project, const std::vector<qint64>& ids);
};
