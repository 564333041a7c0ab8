#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

class DocumentIdentity;

// The payload keys of a notification besides "Object" and "Document", such
// as "ReloadConnection" of "ChangeTask". A post carries one or two at most,
// and the model posts one with every re-dated item, so they are kept inline
// rather than in a map.
class NotificationExtras {
public:
    NotificationExtras() = default;
    NotificationExtras(std::initializer_list<std::pair<QString, QVariant>> values);
    NotificationExtras(const QVariantMap& map);

    bool isEmpty() const { return m_values.isEmpty(); }
    // The value of the key, or nullptr.
    const QVariant* find(const QString& key) const;
    QVariant value(const QString& key) const;
    QVariantMap toMap() const;

private:
    QVarLengthArray<std::pair<QString, QVariant>, 2> m_values;
};

// One posted notification. Its payload is the pair "Object" (the command's
// argument: an id, a list of ids, a flag, an object, or nothing) and
// "Document"; a few names are posted with no payload at all.
class Notification {
public:
    Notification(QString name, QVariant object, const DocumentIdentity* document, NotificationExtras extras = {});
    static Notification withoutPayload(QString name);

    const QString& name() const { return m_name; }
    // The "Object" value; an invalid QVariant stands for the null object.
    const QVariant& object() const { return m_object; }
    bool hasObject() const { return m_object.isValid(); }
    const DocumentIdentity* document() const { return m_document; }
    bool hasPayload() const { return m_hasPayload; }
    // Further payload keys, such as "ReloadConnection" of "ChangeTask".
    QVariant value(const QString& key) const { return m_extras.value(key); }
    // The key's value as a flag, false when it is missing, without copying
    // the value.
    bool flag(const QString& key) const
    {
        const QVariant* found = m_extras.find(key);
        if (!found)
            return false;
        // The model's flags are ints: read without a conversion.
        if (found->typeId() == QMetaType::Int)
            return *static_cast<const int*>(found->constData()) != 0;
        return found->toBool();
    }
    // The "Object" as one id (a number), read straight from the qint64 the
    // model posts; false for anything else, a list of ids included.
    bool objectID(qint64& id) const
    {
        if (m_object.typeId() == QMetaType::LongLong) {
            id = *static_cast<const qint64*>(m_object.constData());
            return true;
        }
        if (!m_object.isValid() || m_object.isNull() || m_object.typeId() == QMetaType::QVariantList)
            return false;
        bool isNumber = false;
        id = m_object.toLongLong(&isNumber);
        return isNumber;
    }
    const NotificationExtras& extras() const { return m_extras; }

    // The document filter every observer runs first: true only when the
    // payload names this very document (and not the null object).
    bool concerns(const DocumentIdentity* own) const { return m_document != nullptr && m_document == own; }

private:
    QString m_name;
    QVariant m_object;
    const DocumentIdentity* m_document = nullptr;
    NotificationExtras m_extras;
    bool m_hasPayload = true;
};
