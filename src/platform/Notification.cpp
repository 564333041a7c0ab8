/*
 * Carries a notification's name, object, document and extras, either as its own values or borrowed
 * from the caller. A borrowed one holds pointers to the caller's values; copying or moving it
 * gives one that holds its own. The document is a plain pointer, passed along as it is in both
 * cases. Extras are a list of key and value pairs searched from the front.
 */
#include "Notification.h"

#include <utility>

NotificationExtras::NotificationExtras(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto& [key, value] : values) {
        // A repeated key keeps its last value, as in a map.
        bool replaced = false;
        for (auto& held : m_values) {
            if (held.first == key) {
                // The key keeps its first position: a=1, b=2, a=3 is held as a=3, b=2.
                held.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            m_values.append({key, value});
    }
}

NotificationExtras::NotificationExtras(const QVariantMap& map)
{
    // Map keys are already unique, so no check for repeats is needed.
    m_values.reserve(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        m_values.append({it.key(), it.value()});
}

const QVariant* NotificationExtras::find(const QString& key) const
{
    // Keys are the shared name constants, most often held as they were
    // posted: the same text is then told by its place.
    for (const auto& held : m_values) {
        if (held.first.constData() == key.constData() && held.first.size() == key.size())
            return &held.second;
    }
    // An equal key held in another buffer escapes the address test, so the texts are compared
    // before giving up.
    for (const auto& held : m_values) {
        if (held.first == key)
            return &held.second;
    }
    return nullptr;
}

QVariant NotificationExtras::value(const QString& key) const
{
    // An absent key and one holding an invalid QVariant look the same here; find() tells them
    // apart.
    const QVariant* found = find(key);
    return found ? *found : QVariant();
}

QVariantMap NotificationExtras::toMap() const
{
    QVariantMap map;
    for (const auto& held : m_values)
        map.insert(held.first, held.second);
    return map;
}

Notification::Notification(QString name, QVariant object, const DocumentIdentity* document, NotificationExtras extras)
    : m_name(std::move(name))
    , m_object(std::move(object))
    , m_document(document)
    , m_extras(std::move(extras))
{
}

// Nothing is copied: the name, object and extras must outlive this notification. To keep it
// longer, take a copy.
Notification::Notification(Borrowed, const QString& name, const QVariant& object, const DocumentIdentity* document,
                           const NotificationExtras& extras)
    : m_document(document)
    , m_nameRef(&name)
    , m_objectRef(&object)
    , m_extrasRef(&extras)
{
}

Notification::Notification(const Notification& other)
    : m_name(other.name())
    , m_object(other.object())
    , m_document(other.m_document)
    , m_extras(other.extras())
    , m_hasPayload(other.m_hasPayload)
{
}

Notification::Notification(Notification&& other)
{
    *this = std::move(other);
}

Notification& Notification::operator=(const Notification& other)
{
    if (this != &other) {
        // The copy is made before anything here changes, so if copying throws, this notification
        // keeps its old values.
        Notification copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Notification& Notification::operator=(Notification&& other)
{
    if (this == &other)
        return *this;
    // Values may be moved out only if all three pointers lead to the other notification's own
    // members. Otherwise they belong to a caller, and are copied.
    if (other.m_nameRef == &other.m_name && other.m_objectRef == &other.m_object
        && other.m_extrasRef == &other.m_extras) {
        m_name = std::move(other.m_name);
        m_object = std::move(other.m_object);
        m_extras = std::move(other.m_extras);
    } else {
        m_name = other.name();
        m_object = other.object();
        m_extras = other.extras();
    }
    m_document = other.m_document;
    m_hasPayload = other.m_hasPayload;
    // Taking over the other's pointers would tie this notification to the other's members or to a
    // caller's values, so they are aimed at its own.
    m_nameRef = &m_name;
    m_objectRef = &m_object;
    m_extrasRef = &m_extras;
    return *this;
}

Notification Notification::withoutPayload(QString name)
{
    Notification notification(std::move(name), QVariant(), nullptr);
    // The flag is what sets this apart from a notification posted with an empty object; copies and
    // moves carry it along.
    notification.m_hasPayload = false;
    return notification;
}
