#pragma once

#include "PageMarginsModel.h"

#include <QWidget>

#include <array>

class MargeField;
class QLabel;

// The print dialog's Page Margins page: the four margins typed in the
// user's length unit, each change written at once into the print copy's and
// the working document's settings and the job's geometry. A refused text
// is named under the fields.
class PageMarginsAccessoryController : public QWidget {
    Q_OBJECT
public:
    PageMarginsAccessoryController(ProjectDocument* printDocument, ProjectDocument* mainDocument, PrintInfo& info,
                                   const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    const PageMarginsModel& model() const { return m_model; }
    MargeField* margeField(PageMarginsModel::Side side) const { return m_fields[static_cast<int>(side)]; }
    QLabel* errorLabel() const { return m_errorLabel; }
    // The fields show the job's margins again (the paper changed them).
    void reload();

signals:
    void previewChanged();

private:
    PageMarginsModel m_model;
    std::array<MargeField*, 4> m_fields{};
    QLabel* m_errorLabel = nullptr;
};
