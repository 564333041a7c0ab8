#pragma once

#include <QtGlobal>

// What an edit of the settings needs of its document beyond the project: the
// outline's last selected item and the document's change count. The document
// implements it beside ProjectDocument; a document that does not keeps no
// change count and has no selection.
class EditedDocument {
public:
    enum ChangeType { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2, ChangeRedone = 5 };

    virtual ~EditedDocument() = default;

    virtual void updateChangeCount(ChangeType change) = 0;
    // Id of the outline's last selected item; 0 when nothing is selected.
    virtual qint64 lastSelectTaskID() const = 0;

protected:
    EditedDocument() = default;
    EditedDocument(const EditedDocument&) = default;
    EditedDocument& operator=(const EditedDocument&) = default;
};
