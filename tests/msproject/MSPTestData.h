/*
 * Locates the sample plans and the schema for the tests and reads them; whatever is missing comes
 * back empty, which lets the callers skip.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The shared MSPDI files written by Microsoft Project, read in place.
namespace MSPTestData {

inline QString folder()
{
    // An unset or empty variable falls back to the compiled-in path.
    const QByteArray fromEnvironment = qgetenv("CORVANE_MSPDI_TESTDATA");
    return QString::fromLocal8Bit(fromEnvironment.isEmpty() ? QByteArray(CORVANE_MSPDI_TESTDATA) : fromEnvironment);
}

inline QStringList files()
{
    const QString path = folder();
    if (path.isEmpty() || !QDir(path).exists())
        return {};
    QStringList found;
    // Sorted by name and without subfolders, so the order is the same on every run.
    for (const QString& name : QDir(path).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        found << QDir(path).filePath(name);
    return found;
}

inline QString schema()
{
    const QString path = QDir(folder()).filePath(QStringLiteral("schema/mspdi_pj12-nsproject.xsd"));
    return QFile::exists(path) ? path : QString();
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace MSPTestData
