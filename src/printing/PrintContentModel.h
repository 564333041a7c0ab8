#pragma once

#include "PrintInfo.h"

#include <QRectF>

#include <optional>

class ProjectDocument;

// What the Content page of the print dialog does, without its widgets: the
// scale, or the pages across and down the content should fill, kept in
// step with the print copy's settings, the settings of the document the
// user works in, and the job's geometry. The scale stays within 0.01 to 10.
// Counts are turned into a scale without dividing by an empty content or a
// count of 0: an empty content keeps the scale; a count of 0 gives the
// smallest scale, as the field's limits would.
class PrintContentModel {
public:
    PrintContentModel(ProjectDocument* printDocument, ProjectDocument* mainDocument, PrintInfo& info);

    // The printed region of the content (the print view's printFrame); a
    // new content keeps the scale and counts its pages afresh.
    void setContentFrame(const QRectF& frame);
    const QRectF& contentFrame() const { return m_frame; }

    double contentScale() const { return m_contentScale; }
    qint64 contentWidth() const { return m_contentWidth; }
    qint64 contentHeight() const { return m_contentHeight; }
    qint64 totalPages() const { return m_contentWidth * m_contentHeight; }

    // Takes the print copy's stored scale; one the job cannot use (0, not
    // finite, outside the limits) is 1.0, as the job prints it. Nothing is
    // written: the documents change only with a choice of the user's.
    void setPrintDocument(ProjectDocument* printDocument);
    // A typed scale, clamped to the limits.
    void setContentScale(double scale);
    void setContentWidth(qint64 pages);
    void setContentHeight(qint64 pages);

    // Pages the content fills at the largest scale, 10: the steppers' maxima.
    qint64 widthStepperMaximum() const;
    qint64 heightStepperMaximum() const;

private:
    // The scale at which `extent` fills `pages` pages of `printable`, just
    // inside the last one; nothing when no scale changes the count.
    static std::optional<double> scaleForPages(double printable, double extent, qint64 pages);
    // Pages across (horizontal) or down: the scale that gives the count.
    void fitPages(Qt::Orientation axis, qint64 pages);
    void storeScale(ProjectDocument* document, double scale) const;
    void countPages();

    ProjectDocument* m_printDocument;
    ProjectDocument* m_mainDocument;
    PrintInfo& m_info;
    QRectF m_frame;
    double m_contentScale = 1.0;
    qint64 m_contentWidth = 1;
    qint64 m_contentHeight = 1;
};
