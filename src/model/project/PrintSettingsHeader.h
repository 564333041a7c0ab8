#pragma once

#include "KeyedValue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A printed page's header or footer: three slots (left, centre, right), each
// a list of items as the header and footer page writes them,
// {"type": "tags", "contents": identifier}. Only a slot's first item prints;
// the lists and their members are kept exactly as read, of whatever type,
// so that a file written by a later version goes back out unchanged.
class PrintSettingsHeader {
public:
    // One slot member: the value as archived, with a typed view for printing.
    // A member that is no dictionary of texts prints nothing but keeps its
    // place.
    class Item {
    public:
        // A dictionary of the text entries, in order: an item the user makes.
        Item(const QList<QPair<QString, QString>>& entries = {});
        static Item fromArchived(KeyedValue value);
        static Item tags(const QString& identifier);

        const KeyedValue& archived() const { return m_value; }
        // The text under `key`, empty when the member has none.
        QString value(const QString& key) const;
        QString type() const { return value(TypeKey); }
        QString contents() const { return value(ContentsKey); }
        // A "tags" item naming one of the six printable identifiers.
        bool isPrintable() const;

        friend bool operator==(const Item&, const Item&) = default;

    private:
        KeyedValue m_value;
    };
    // The members in order, and whether the list was read as a mutable one;
    // new lists are written as immutable ones.
    struct Slot : QList<Item> {
        using QList<Item>::QList;
        bool mutableList = false;

        // The class a list is stored as does not change what it holds.
        friend bool operator==(const Slot& a, const Slot& b)
        {
            return static_cast<const QList<Item>&>(a) == static_cast<const QList<Item>&>(b);
        }
    };

    static inline const QString TypeKey = QStringLiteral("type");
    static inline const QString ContentsKey = QStringLiteral("contents");
    static inline const QString TagsType = QStringLiteral("tags");

    // The seven identifiers, in the order the header and footer page offers
    // them; documents store these strings.
    static inline const QString RVNoneHeaderIdentifier = QStringLiteral("RVNoneHeaderIdentifier");
    static inline const QString RVPrintTimeHeaderIdentifier = QStringLiteral("RVPrintTimeHeaderIdentifier");
    static inline const QString RVProjectTitleHeaderIdentifier = QStringLiteral("RVProjectTitleHeaderIdentifier");
    static inline const QString RVPageNumberHeaderIdentifier = QStringLiteral("RVPageNumberHeaderIdentifier");
    static inline const QString RVLastEditTimeHeaderIdentifier = QStringLiteral("RVLastEditTimeHeaderIdentifier");
    static inline const QString RVPathFileHeaderIdentifier = QStringLiteral("RVPathFileHeaderIdentifier");
    static inline const QString RVPageCountHeaderIdentifier = QStringLiteral("RVPageCountHeaderIdentifier");
    static const QStringList& identifiers();

    // Three empty slots.
    static PrintSettingsHeader initWithDefault() { return {}; }

    // The localised title of an identifier; empty for "None" and for any
    // string that is not one of the seven.
    static QString stringIdentifierFrom(const QString& identifier);
    // The identifier of a title (the English key or its translation);
    // "RVNoneHeaderIdentifier" for anything else.
    static QString typeIdentifierFrom(const QString& title);

    Slot lefts;
    Slot centers;
    Slot rights;

    friend bool operator==(const PrintSettingsHeader&, const PrintSettingsHeader&) = default;
};
