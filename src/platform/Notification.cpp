#include "Notification.h"

#include <utility>

Notification::Notification(QString name, QVariant object, const DocumentIdentity* document, QVariantMap extras)
    : m_name(std::move(name))
    , m_object(std::move(object))
    , m_document(document)
    , m_extras(std::move(extras))
{
}

Notification Notification::withoutPayload(QString name)
{
    Notification notification(std::move(name), QVariant(), nullptr);
    notification.m_hasPayload = false;
    return notification;
}
