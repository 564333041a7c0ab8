/*
 * Posts one notification twice for the same document, true on construction and false on
 * destruction, so the object's lifetime brackets the lock.
 */
#include "DrawingLock.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"

DrawingLock::DrawingLock(const DocumentIdentity* document)
    : m_document(document)
{
    NotificationCenter::defaultCenter().post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
}

DrawingLock::~DrawingLock()
{
    NotificationCenter::defaultCenter().post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
}
