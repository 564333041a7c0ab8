#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class DocumentIdentity;

// One posted notification. Its payload is the pair "Object" (the command's
// argument: an id, a list of ids, a flag, an object, or nothing) and
// "Document"; a few names are posted with no payload at all.
class Notification {
public:
    Notification(QString name, QVariant object, const DocumentIdentity* document, QVariantMap extras = {});
    static Notification withoutPayload(QString name);

    const QString& name() const { return m_name; }
    // The "Object" value; an invalid QVariant stands for the null object.
    const QVariant& object() const { return m_object; }
    bool hasObject() const { return m_object.isValid(); }
    const DocumentIdentity* document() const { return m_document; }
    bool hasPayload() const { return m_hasPayload; }
    // Further payload keys, such as "ReloadConnection" of "ChangeTask".
    QVariant value(const QString& key) const { return m_extras.value(key); }
    const QVariantMap& extras() const { return m_extras; }

    // The document filter every observer runs first: true only when the
    // payload names this very document (and not the null object).
    bool concerns(const DocumentIdentity* own) const { return m_document != nullptr && m_document == own; }

private:
    QString m_name;
    QVariant m_object;
    const DocumentIdentity* m_document = nullptr;
    QVariantMap m_extras;
    bool m_hasPayload = true;
};
