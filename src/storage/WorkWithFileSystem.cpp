/*
 * Checks typed names, makes them unique by counting up, and hands baseline data to and from the
 * document. Saving runs check, numbering and a second check before the document gets the data, and
 * returns the name under which the baseline can later be opened or deleted. Callers pass baseline
 * names without the extension, which is added just before the document is asked. Baselines count
 * in brackets and are compared with the document's list; project files count with a trailing
 * number and are compared with the disk.
 */
#include "WorkWithFileSystem.h"

#include "CVDocument.h"

#include <QFileInfo>

namespace {

QString withExtension(const QString& name, const QString& extension)
{
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

} // namespace

QString WorkWithFileSystem::fileNameProblem(const QString& name, const QString& extension)
{
    if (name.isEmpty())
        return QStringLiteral("The name is empty.");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("The name “%1” may not begin with a dot.").arg(name);
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("The name “%1” may not hold “..”.").arg(name);
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("The name “%1” may not hold “/”.").arg(name);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The name may not hold control characters.");
    }
    // The limit counts UTF-8 bytes, extension and dot included, not characters: 126 letters “é”
    // take 252 bytes and pass alone, but make 257 with “.cbin” and are refused.
    if (withExtension(name, extension).toUtf8().size() > 255)
        return QStringLiteral("The name is too long for a file name (255 bytes at most).");
    return {};
}

QStringList WorkWithFileSystem::baselinesWithDocument(const CVDocument& document)
{
    return document.baselines(false);
}

std::optional<QByteArray> WorkWithFileSystem::openBaseline(const QString& name, const CVDocument& document)
{
    return document.baselineData(withExtension(name, BaselineExtension));
}

std::optional<QString> WorkWithFileSystem::saveBaseline(const QString& name, CVDocument& document,
                                                        const QByteArray& data)
{
    // A name of 250 bytes makes 255 with “.cbin” and passes here; if it is taken, “ (1)” brings it
    // to 259 and the second check refuses it.
    if (!isSafeFileName(name, BaselineExtension))
        return std::nullopt;
    const QString unique = nameForBaseline(name, document);
    // Numbering may have pushed the name past the file name's limit.
    if (!isSafeFileName(unique, BaselineExtension))
        return std::nullopt;
    if (!document.addBaseline(data, withExtension(unique, BaselineExtension)))
        return std::nullopt;
    return unique;
}

QString WorkWithFileSystem::nameForBaseline(const QString& name, const CVDocument& document)
{
    const QStringList taken = document.baselines(false);
    QString candidate = name;
    while (taken.contains(candidate))
        candidate = newNameToBaseLine(candidate);
    return candidate;
}

QString WorkWithFileSystem::newNameToBaseLine(const QString& name)
{
    QString appended = QStringLiteral("%1 (1)").arg(name);
    if (!name.endsWith(QLatin1Char(')')))
        return appended;
    // Steps back over the digits before the closing bracket. In “Baseline (1)”, i goes from 10 to
    // 9, and the stem “Baseline ” keeps its space.
    qsizetype i = name.size() - 2;
    // isDigit also accepts the digits of other scripts; the bound of 128 ends the scan at those.
    while (i >= 0 && name.at(i).isDigit() && name.at(i).unicode() < 128)
        --i;
    if (i < 0)
        return appended;
    const QString digits = name.mid(i + 1, name.size() - 2 - i);
    bool ok = false;
    // Empty brackets, 0 and a number too large for 64 bits are not taken as a count: “Plan (0)”
    // becomes “Plan (0) (1)”.
    const qint64 k = digits.toLongLong(&ok);
    // The stem ends before the "(" that the digits follow.
    if (!ok || k == 0 || name.at(i) != QLatin1Char('('))
        return appended;
    return QStringLiteral("%1(%2)").arg(name.left(i)).arg(k + 1);
}

bool WorkWithFileSystem::deleteBases(const QStringList& names, CVDocument& document)
{
    bool all = true;
    // The removal stands left of && so that one failure does not keep the later names from being
    // tried. An empty list gives true.
    for (const QString& name : names)
        all = document.removeBaseline(withExtension(name, BaselineExtension)) && all;
    return all;
}

QString WorkWithFileSystem::newNameToFile(const QString& name)
{
    QString appended = QStringLiteral("%1 1").arg(name);
    qsizetype i = name.size() - 1;
    while (i >= 0 && name.at(i).isDigit() && name.at(i).unicode() < 128)
        --i;
    if (i < 0)
        return appended;
    const QString digits = name.mid(i + 1);
    bool ok = false;
    const qint64 k = digits.toLongLong(&ok);
    if (!ok || k == 0)
        return appended;
    // Trimming takes off the space before the old number, so “Plan 9” and “Plan9” both give “Plan
    // 10”.
    return QStringLiteral("%1 %2").arg(name.left(i + 1).trimmed()).arg(k + 1);
}

QString WorkWithFileSystem::nameForProject(const QString& folder, const QString& name)
{
    QString candidate = name;
    const QString extension = CVDocument::mainExtension();
    while (QFileInfo::exists(folder + QLatin1Char('/') +
                             withExtension(QFileInfo(candidate).completeBaseName(), extension)))
        candidate = newNameToFile(candidate);
    return candidate;
}

QString WorkWithFileSystem::pathToBasesForPath(const QString& folder, const QString& projectFileName)
{
    // The project is itself a folder, so “Plan” and “Plan.cvpx” lead to the same place inside it.
    return folder + QLatin1Char('/') +
           withExtension(QFileInfo(projectFileName).completeBaseName(), CVDocument::mainExtension()) +
           QLatin1Char('/') + CVDocument::BasesFolder;
}
