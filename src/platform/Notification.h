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
//
// The centre hands its observers a notification that reads the poster's own
// name, object and keys in place, so a post copies nothing; a copy an
// observer keeps owns its values.
class Notification {
public:
    Notification(QString name, QVariant object, const DocumentIdentity* document, NotificationExtras extras = {});
    static Notification withoutPayload(QString name);
    Notification(const Notification& other);
    Notification(Notification&& other);
    Notification& operator=(const Notification& other);
    Notification& operator=(Notification&& other);
    ~Notification() = default;

    const QString& name() const { return *m_nameRef; }
    // The "Object" value; an invalid QVariant stands for the null object.
    const QVariant& object() const { return *m_objectRef; }
    bool hasObject() const { return object().isValid(); }
    const DocumentIdentity* document() const { return m_document; }
    bool hasPayload() const { return m_hasPayload; }
    // Further payload keys, such as "ReloadConnection" of "ChangeTask".
    QVariant value(const QString& key) const { return m_extrasRef->value(key); }
    // The key's value as a flag, false when it is missing, without copying
    // the value.
    bool flag(const QString& key) const
    {
        const QVariant* found = m_extrasRef->find(key);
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
        const QVariant& object = *m_objectRef;
        if (object.typeId() == QMetaType::LongLong) {
            id = *static_cast<const qint64*>(object.constData());
            return true;
        }
        if (!object.isValid() || object.isNull() || object.typeId() == QMetaType::QVariantList)
            return false;
        bool isNumber = false;
        id = object.toLongLong(&isNumber);
        return isNumber;
    }
    const NotificationExtras& extras() const { return *m_extrasRef; }

    // The document filter every observer runs first: true only when the
    // payload names this very document (and not the null object).
    bool concerns(const DocumentIdentity* own) const { return m_document != nullptr && m_document == own; }

private:
    friend class NotificationCenter;
    struct Borrowed {};
    // Reads the values in place: for the length of one post only.
    Notification(Borrowed, const QString& name, const QVariant& object, const DocumentIdentity* document,
                 const NotificationExtras& extras);

    QString m_name;
    QVariant m_object;
    const DocumentIdentity* m_document = nullptr;
    NotificationExtras m_extras;
    bool m_hasPayload = true;
    // The values read: the own ones above, or the poster's.
    const QString* m_nameRef = &m_name;
    const QVariant* m_objectRef = &m_object;
    const NotificationExtras* m_extrasRef = &m_extras;
};
