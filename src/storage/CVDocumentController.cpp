/*
 * Goes by the text after the path's last dot, without reading the file: "Plan.CVPZ" counts as an
 * archive, and a path with no suffix falls through to the project document.
 */
#include "CVDocumentController.h"

#include <QFileInfo>

CVDocumentController::DocumentClass CVDocumentController::documentClassForPath(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    if (extension.compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0)
        return DocumentClass::XMLProjectDocument;
    if (extension.compare(QStringLiteral("cvpz"), Qt::CaseInsensitive) == 0)
        return DocumentClass::CVZDocument;
    return DocumentClass::CVDocument;
}
