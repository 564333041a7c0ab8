#pragma once

#include "Staff.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Reads people from a vCard file (versions 2.1, 3.0 and 4.0) as the contact
// records a person resource is made from. Folded lines are unfolded, quoted-
// printable values decoded, CHARSET honoured and escapes undone; names come
// from N only (a company card has no N and yields nobody), phones from TEL,
// e-mails from EMAIL and addresses from ADR, each labelled by its TYPE.
// Pictures and cards nested in a card are skipped.
class VCardReader {
public:
    static constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;
    static constexpr qsizetype MaxLineLength = 1024 * 1024;

    struct Result {
        std::vector<ContactRecord> contacts; // in file order
        int namelessCards = 0;               // cards without a family or given name
        QStringList warnings;                // lines skipped and why
        QString error;                       // why nothing could be read; empty on success

        bool ok() const { return error.isEmpty(); }
    };

    static Result readFile(const QString& path);
    static Result read(const QByteArray& data);
};
