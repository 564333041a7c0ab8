/*
 * Builds the contacts text in memory from the card index alone, so equal counts give identical
 * bytes, a larger count only appends cards, and zero gives an empty array.
 */
#pragma once

#include <QByteArray>

// A vCard file of `count` cards of three kinds: 3.0 with folded lines and
// escapes, 2.1 with quoted-printable Latin-1 names, and company cards
// without a name.
inline QByteArray contactsFile(int count)
{
    static const char* const families[] = {"Lee", "Müller", "Smith", "Øster", "Brown", "Nguyen", "Garcia", "Kowalski"};
    static const char* const givens[] = {"Ann", "Jürgen", "Hanna", "Bob", "Eva", "Li", "Maria", "Piotr"};
    QByteArray data;
    for (int i = 0; i < count; ++i) {
        // The index keeps family names distinct, while given names advance every eight cards: card
        // 10 is Smith10, Jürgen.
        const QByteArray family = QByteArray(families[i % 8]) + QByteArray::number(i);
        const QByteArray given = givens[(i / 8) % 8];
        // Tested first, so card 9 is a company although 3 divides it; 30 cards hold 3 companies, 9
        // of version 2.1 and 18 of 3.0.
        if (i % 10 == 9) {
            data += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Company " + QByteArray::number(i) + "\r\nORG:Company\r\nEND:VCARD\r\n";
        } else if (i % 3 == 0) {
            // =0D=0A is a line break inside the street; the bare = after it continues the value on
            // the next line.
            data += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:" + family
                + ";J=FCrgen\r\nTEL;WORK;VOICE:+49 30 " + QByteArray::number(i)
                + "\r\nADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Stra=DFe " + QByteArray::number(i)
                + "=0D=0A=\r\nHof;Berlin;;10115;Germany\r\nEND:VCARD\r\n";
        } else {
            // Unfolding drops one space after the line break, so the note's second space stays as
            // text.
            data += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family + ";" + given + ";;;\r\nFN:" + given + " " + family
                + "\r\nTEL;TYPE=CELL:+1 555 " + QByteArray::number(i) + "\r\nEMAIL;TYPE=INTERNET,WORK:" + family
                + "@example.org\r\nADR;TYPE=WORK:;;Main Street 1\\, Rear;Springfield;IL;62701;USA\r\nNOTE:A long note"
                  " that is folded over\r\n  two lines\\n with an escape\r\nPHOTO;ENCODING=b;TYPE=JPEG:"
                + QByteArray(300, 'A') + "\r\n " + QByteArray(300, 'B') + "\r\nEND:VCARD\r\n";
        }
    }
    return data;
}
