#pragma once

#include <QtGlobal>

// The document's change count, which the edits that take no undo step mark
// themselves. The document implements it beside ProjectDocument; a document
// that does not keeps no change count.
class EditedDocument {
public:
    enum ChangeType { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2, ChangeRedone = 5 };

    virtual ~EditedDocument() = default;

    virtual void updateChangeCount(ChangeType change) = 0;

protected:
    EditedDocument() = default;
    EditedDocument(const EditedDocument&) = default;
    EditedDocument& operator=(const EditedDocument&) = default;
};
