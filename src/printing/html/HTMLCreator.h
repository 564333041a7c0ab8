#pragma once

#include "HTMLReport.h"

#include <QString>

class ProjectDocument;

// The three HTML reports of a document's plan. Every call reads the model
// afresh and keeps nothing; the report's last line carries the moment of
// the call, written like every other date of the report: a short date with
// the time when the project shows times of day, else the short date alone.
class HTMLCreator {
public:
    enum class Report { TaskShort, TaskFull, Resources };

    static QString taskShortReports(const ProjectDocument& document);
    static QString taskFullReports(const ProjectDocument& document);
    static QString resourcesReports(const ProjectDocument& document);

    // The report in pieces, for showing it a part at a time; `now` is the
    // moment written as the export date.
    static HTMLReport report(Report kind, const ProjectDocument& document, double now);
    static HTMLReport report(Report kind, const ProjectDocument& document);

    // The report's localised title ("Task Report (Short)" and so on).
    static QString title(Report kind);

    // The style sheet placed right after "<html>"; the empty text when the
    // resource cannot be read.
    static QString loadReportsStyleSheet();

    // A text from the model made safe for a cell: the four characters HTML
    // gives meaning to become character references, and control characters
    // (other than tab and line ends) and unpaired surrogates, which no HTML
    // or UTF-16 reader takes, become U+FFFD.
    static QString escaped(const QString& text);
};
