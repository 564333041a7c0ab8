#pragma once

#include "CVLengthFormatter.h"
#include "PrintInfo.h"

#include <QString>

class ProjectDocument;

// What the Page Margins page of the print dialog does, without its
// widgets: it holds the four margins in metres and writes each change at
// once into the print copy's settings, the settings of the document the
// user works in, and the job's page geometry. A margin is clamped to 0 or
// more, leaving at least 72 points of paper each way; a text that is no
// length is refused and changes nothing.
class PageMarginsModel {
public:
    enum class Side { Top, Bottom, Left, Right };

    // `mainDocument` may be nothing (a document printed from itself).
    PageMarginsModel(ProjectDocument* printDocument, ProjectDocument* mainDocument, PrintInfo& info,
                     const QLocale& locale = QLocale());

    // Shows the margins of the job, which holds the print copy's stored
    // margins fitted to its paper; writes nothing.
    void setPrintDocument(ProjectDocument* printDocument);
    // The job's margins read again (its paper changed).
    void reload();

    double marge(Side side) const { return m_marges[index(side)]; }
    void setMarge(Side side, double metres);
    // The typed text of a margin; the error text when it was refused.
    QString setMargeText(Side side, const QString& text);
    QString margeText(Side side) const { return m_formatter.stringFromMeters(marge(side)); }

    // The steppers: from 0 to what the paper and the opposite margin allow,
    // in steps of 5 mm, or a quarter inch outside metric locales.
    double maximumMarge(Side side) const;
    double stepperIncrement() const;
    const CVLengthFormatter& formatter() const { return m_formatter; }

private:
    static int index(Side side) { return static_cast<int>(side); }

    ProjectDocument* m_printDocument;
    ProjectDocument* m_mainDocument;
    PrintInfo& m_info;
    CVLengthFormatter m_formatter;
    double m_marges[4] = {0.0, 0.0, 0.0, 0.0};
};
