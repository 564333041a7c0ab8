#include "XMLProjectDocument.h"

#include "CVDocument.h"
#include "MSPImport.h"
#include "Project.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString datedLog(const MSPLog& log)
{
    const QStringList lines = log.lines();
    const QList<QDateTime> times = log.times();
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += CVDocument::logLine(times.value(i, QDateTime::currentDateTimeUtc()), lines.at(i));
    return text;
}

QString notImported(const QString& path, const QString& reason)
{
    return QStringLiteral("The document “%1” could not be imported. The structure of this XML file does not match "
                          "the requirements of Microsoft Project® XML.\n%2")
        .arg(QFileInfo(path).fileName(), reason);
}

} // namespace

XMLProjectDocument::ImportResult XMLProjectDocument::importFile(const QString& path, const QString& displayName,
                                                                qint64 maxBytes)
{
    ImportResult result;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile file(absolute);
    // The size is checked before anything is read: a file past the limit
    // would be refused anyway, and reading it first could exhaust memory.
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The document “%1” could not be read: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    if (file.size() > maxBytes) {
        const QString reason =
            QStringLiteral("The file holds %1 bytes, more than the %2 an import takes.").arg(file.size()).arg(maxBytes);
        MSPLog log;
        MSPImport::logStart(&log, absolute);
        MSPImport::logFailure(&log, reason);
        result.error = notImported(path, reason);
        result.log = datedLog(log);
        return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("The document “%1” could not be read: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    file.close();

    std::unique_ptr<CVDocument> document = CVDocument::newDocument(displayName);
    MSPLog log;
    QString reason;
    Project* project = MSPImport::importData(data, absolute, document.get(), &log, &reason);
    result.log = datedLog(log);
    if (!project) {
        result.error = notImported(path, reason);
        return result;
    }
    document->setLogImport(result.log);
    // Beyond the four lines of the start and the last, every line tells of
    // something changed or left out.
    result.mended = log.lines().size() > 5;
    // The import is a change the user has not saved yet: the document has no
    // file and saving asks where to put it.
    document->updateChangeCount(CVDocument::NSChangeDone);
    result.document = std::move(document);
    return result;
}

MSPExport::Result XMLProjectDocument::saveToFileWithUrl(const QString& path, CVDocument& document)
{
    if (!document.project())
        return {false, QStringLiteral("The document “%1” holds no plan to export.").arg(document.displayName())};
    return MSPExport::exportToFile(*document.project(), document.projectSettings(), path);
}
