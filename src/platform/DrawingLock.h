#pragma once

class DocumentIdentity;

// Locks drawing for a document while it lasts ("RefrashLockAllDrawNotifications"
// YES, then NO): the views and the undo history ignore what a change posts
// meanwhile, and a reload (ViewsReload) catches the views up afterwards.
class DrawingLock {
public:
    explicit DrawingLock(const DocumentIdentity* document);
    ~DrawingLock();
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    const DocumentIdentity* m_document;
};
