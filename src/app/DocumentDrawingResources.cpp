/*
 * Supplies the fonts, colours, images and date formats for drawing one document. The note and
 * disclosure images are loaded once in the constructor, while the arrows and the choice of date
 * format read the project settings at each call. The document is held by plain pointer and must
 * outlive this object.
 */
#include "DocumentDrawingResources.h"

#include "CVDocument.h"
#include "DateHelper.h"
#include "ProjectSettings.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"
#include "TimePoint.h"

#include <QFile>

DocumentDrawingResources::DocumentDrawingResources(CVDocument* document)
    : m_document(document)
    , m_noteImage(namedImage(QStringLiteral("icon_diagram_note")))
    , m_unCollapseImage(namedImage(QStringLiteral("Group_unfolded")))
    , m_collapseImage(namedImage(QStringLiteral("Group_folded")))
{
}

QImage DocumentDrawingResources::namedImage(const QString& name)
{
    // The suffixes are tried in order, so a PNG wins over an SVG of the same name.
    for (const QString& suffix : {QStringLiteral(".png"), QStringLiteral(".svg")}) {
        const QString path = QStringLiteral(":/images/") + name + suffix;
        if (QFile::exists(path))
            return QImage(path);
    }
    return QImage();
}

QFont DocumentDrawingResources::fontForTaskInfoLables()
{
    return ThemedPainting::systemFont(13);
}

QColor DocumentDrawingResources::enabledTextColor(const TaskProtocolMTG& item)
{
    return ThemedPainting::color(item.kind() == TaskType::Group ? QStringLiteral("GroupLabelFontColor")
                                                                             : QStringLiteral("TaskLabelFontColor"));
}

QColor DocumentDrawingResources::notEnabledTextColor(const TaskProtocolMTG& item)
{
    return ThemedPainting::color(item.kind() == TaskType::Group
                                     ? QStringLiteral("GroupLabelNotEnabledFontColor")
                                     : QStringLiteral("TaskLabelNotEnabledFontColor"));
}

// Empty when the project has no settings or its colour theme is above 1, so callers must be ready
// for a null image.
QImage DocumentDrawingResources::arrowToLeftImage() const
{
    const ProjectSettings* settings = m_document->projectSettings();
    return settings && settings->colorTheme() <= 1 ? namedImage(QStringLiteral("icon_diagram_previous")) : QImage();
}

QImage DocumentDrawingResources::arrowToRightImage() const
{
    const ProjectSettings* settings = m_document->projectSettings();
    return settings && settings->colorTheme() <= 1 ? namedImage(QStringLiteral("icon_diagram_next")) : QImage();
}

const DocumentDrawingResources::DateFormatter& DocumentDrawingResources::dateFormatterMediumShortStyle()
{
    // The formatter stays in the optional, so the returned reference is good for as long as this
    // object lives.
    if (!m_withTime)
        m_withTime.emplace(true);
    return *m_withTime;
}

const DocumentDrawingResources::DateFormatter& DocumentDrawingResources::dateFormatterNoStyleShortStyle()
{
    if (!m_dateOnly)
        m_dateOnly.emplace(false);
    return *m_dateOnly;
}

const DocumentDrawingResources::DateFormatter& DocumentDrawingResources::projecDateFormatter()
{
    // Read again at each call, so switching times of day on or off changes the answer. Without
    // settings the dates are shown without a time.
    const ProjectSettings* settings = m_document->projectSettings();
    return settings && settings->timeOfDay() ? dateFormatterMediumShortStyle() : dateFormatterNoStyleShortStyle();
}
