#pragma once

#include "DateFormatter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

class CVDocument;
class TaskProtocolMTG;

// What one document's views draw with: the label font, the label colours,
// the note and disclosure images, the navigation arrows and the date
// formats. Made on the first use of the document's window; the clipboard
// state lives with the document itself (its commands run without a window).
class DocumentDrawingResources {
public:
    using DateFormatter = ::DateFormatter;

    explicit DocumentDrawingResources(CVDocument* document);

    CVDocument* document() const { return m_document; }

    // The labels beside the bars and the outline's text and date cells.
    static QFont fontForTaskInfoLables();
    static QFont fontForTaskPrefixInfoLable() { return fontForTaskInfoLables(); }
    // Groups have their own label colours; tasks and milestones share one.
    static QColor enabledTextColor(const TaskProtocolMTG& item);
    static QColor notEnabledTextColor(const TaskProtocolMTG& item);

    const QImage& noteImageForImageViewBeforeTask() const { return m_noteImage; }
    const QImage& unCollapseArrowForGroupImage() const { return m_unCollapseImage; }
    const QImage& collapseArrowForGroupImage() const { return m_collapseImage; }
    // Only the first two colour themes have arrows; looked up anew each
    // time, so a change of theme shows at once.
    QImage arrowToLeftImage() const;
    QImage arrowToRightImage() const;

    // Made on first use, then kept.
    const DateFormatter& dateFormatterMediumShortStyle();
    const DateFormatter& dateFormatterNoStyleShortStyle();
    // The one matching whether the project shows times of day.
    const DateFormatter& projecDateFormatter();

    // An image of the application's resources; empty when it has none.
    static QImage namedImage(const QString& name);

private:
    CVDocument* m_document;
    QImage m_noteImage;
    QImage m_unCollapseImage;
    QImage m_collapseImage;
    std::optional<DateFormatter> m_withTime;
    std::optional<DateFormatter> m_dateOnly;
};
