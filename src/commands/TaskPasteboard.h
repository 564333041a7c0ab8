#pragma once

#include "PastedTitles.h"
#include "RelationArchiveData.h"
#include "TaskArchiveData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Pasteboard;
class Project;
class ProjectDocument;

// What Copy and Cut leave on the pasteboard under "CVTaskCopyType": the
// token of the document they came from, the selection, and archived copies
// of the selected items with their subtrees and the links among them. Paste
// in the same document works from the ids; in another document it pastes
// copies of the archived items themselves, so that it never takes the ids
// for items of its own.
struct TaskPasteboardEntry {
    QString document;
    bool cut = false;
    // The selection, in the order it was made.
    std::vector<qint64> ids;
    // The items, parents before their children, in outline order.
    std::vector<TaskArchiveData> items;
    // Links between two of the items.
    std::vector<RelationArchiveData> links;
    // After a Cut: links between an item and one that stayed, restored when
    // the items are pasted back into the same document.
    std::vector<RelationArchiveData> outsideLinks;
};

// Writes and reads the task pasteboard. Reading takes nothing on trust: the
// bytes go through the checked keyed-archive reader with limits, every item
// through the archive object's own reader, and an entry that is damaged or
// was not written by this run of the application is refused whole.
class TaskPasteboard {
public:
    static constexpr qsizetype MaxBytes = qsizetype(64) << 20;
    static constexpr std::size_t MaxItems = 200'000;
    // The longest title an item takes, typed or pasted.
    static constexpr int MaxTitleLength = PastedTitles::MaxTitleLength;

    // Names this run of the application; a document's token starts with it.
    static const QString& sessionToken();
    // The document's token, made on first use (never stored with the file).
    static QString documentToken(ProjectDocument& document);
    static bool isThisApplication(const QString& token);

    // The entry for the selected items of the document (ids without an item
    // are left out). Nothing when none of them is an item.
    static std::optional<TaskPasteboardEntry> entryFor(ProjectDocument& document, const std::vector<qint64>& selection,
                                                       bool cut);
    // No bytes, with the reason in `error` when given, for an entry too
    // large to be written.
    static QByteArray archivedData(const TaskPasteboardEntry& entry, QString* error = nullptr);
    // Makes the entry the pasteboard's content, with `titles` as its text
    // for other programs when there are any. An entry that cannot be written
    // leaves the pasteboard as it was: false, with the message for the user
    // in `error` when given.
    static bool write(Pasteboard& pasteboard, const TaskPasteboardEntry& entry, const QString& titles = QString(),
                      QString* error = nullptr);
    // The titles of the items, each item once, in outline order, one line
    // each and no line feed after the last; ids without an item drop out.
    static QString copiedTitles(const Project& project, const std::vector<qint64>& ids);

    struct ReadResult {
        std::optional<TaskPasteboardEntry> entry;
        // Why the data was refused; empty when there was none to read.
        QString error;
        // Refused only because another run of the application wrote it.
        bool foreign = false;
    };
    static ReadResult read(const QByteArray& data);
    // The entry on the pasteboard. Refused (with a reason) when it does not
    // read or comes from another run of the application.
    static ReadResult read(const Pasteboard& pasteboard);
    // The text the pasteboard holds, when it holds text and no entry.
    static std::optional<QString> text(const Pasteboard& pasteboard);
    // The text beside an entry, for an entry this run cannot take.
    static std::optional<QString> anyText(const Pasteboard& pasteboard);
};
