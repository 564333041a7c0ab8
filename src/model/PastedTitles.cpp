/*
 * Scans the text once, gathering characters in a line buffer that each break hands to one shared
 * closing step, which also takes whatever the text leaves unfinished.
 */
#include "PastedTitles.h"

QString PastedTitles::cut(const QString& title, qsizetype length)
{
    if (length <= 0)
        return QString();
    if (title.size() <= length)
        return title;
    // A high surrogate at the last kept place has its partner just past the cut, so a length of
    // 200 then keeps 199.
    return title.left(title.at(length - 1).isHighSurrogate() ? length - 1 : length);
}

QStringList PastedTitles::fromText(const QString& text)
{
    QStringList titles;
    QString line;
    const auto endLine = [&] {
        QString title = line.trimmed();
        line.clear();
        // The cut can land just after a space, hence the second trim.
        if (title.size() > MaxTitleLength)
            title = cut(title).trimmed();
        if (!title.isEmpty())
            titles.append(title);
    };
    for (qsizetype i = 0; i < text.size() && std::size_t(titles.size()) < MaxLines; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endLine();
            continue;
        case u'\n':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
            endLine();
            continue;
        case u'\t':
            line.append(u' ');
            continue;
        default:
            break;
        }
        if (c.category() != QChar::Other_Control)
            line.append(c);
    }
    // Text without a final break still has its last line in the buffer.
    if (std::size_t(titles.size()) < MaxLines)
        endLine();
    return titles;
}
