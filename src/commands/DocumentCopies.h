#pragma once

#include <QString>

#include <memory>

class CVDocument;

// Copies of a document made from its live model (unsaved changes included),
// for what must never touch the document in its window: the copy the
// feedback mail attaches, printing and picture exports.
class DocumentCopies {
public:
    // A new untitled document holding a copy of the source's project and
    // settings, without its file, baselines or undo history.
    static std::unique_ptr<CVDocument> copyDocument(const CVDocument& source);

    // The copy with everything that could tell whose plan it is replaced or
    // blanked: items become "Task <id>" with their notes' letters crossed
    // out, resources "Resource <id>" (their own calendars follow) without
    // notes, attachments, e-mail and postal addresses or phone numbers; the
    // project's notes, the exceptions' titles and the conflict texts go,
    // and a calendar that carries a resource's name is renamed. The dates,
    // links, amounts and calendars' working times stay, so the copy still
    // shows a fault of the schedule. The source is left as it was.
    static std::unique_ptr<CVDocument> reportsDocument(const CVDocument& source);

    // Every character but the blank becomes "x": the shape of a note stays,
    // its words do not.
    static QString crossedOut(const QString& text);
};
