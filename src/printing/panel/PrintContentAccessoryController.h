#pragma once

#include "PrintContentModel.h"

#include <QWidget>

class PrintableView;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The print dialog's Content page: the scale, or the pages across and down
// the content should fill, with the total; for the chart also what prints,
// the outline, the Gantt chart or both. Every change goes at once into the
// print copy's and the working document's settings and the job's geometry.
class PrintContentAccessoryController : public QWidget {
    Q_OBJECT
public:
    // `contentTypes`: offer the three contents (the chart's page).
    PrintContentAccessoryController(PrintableView& printView, ProjectDocument* printDocument,
                                    ProjectDocument* mainDocument, PrintInfo& info, bool contentTypes = true,
                                    QWidget* parent = nullptr);

    const PrintContentModel& model() const { return m_model; }

    void setContentScale(double scale);
    void setContentWidth(qint64 pages);
    void setContentHeight(qint64 pages);
    // 0 the outline, 1 the Gantt chart, 2 both: the view lays itself out
    // anew; the scale stays and the pages are counted for the new content.
    void setPrintContentType(int type);
    // The view's printed region and the stored scale read afresh.
    void refreshRect();

    QRadioButton* radioButtonGantt() const { return m_radioButtonGantt; }
    QRadioButton* radioButtonOutline() const { return m_radioButtonOutline; }
    QRadioButton* radioButtonGanttOutline() const { return m_radioButtonGanttOutline; }
    QDoubleSpinBox* scaleTextField() const { return m_scaleTextField; }
    QSpinBox* widthTextField() const { return m_widthTextField; }
    QSpinBox* heightTextField() const { return m_heightTextField; }
    QLineEdit* totalTextField() const { return m_totalTextField; }

signals:
    // Something the preview shows changed.
    void previewChanged();

private:
    void buildContentTypes(QWidget* box);
    // Fields and steppers show the model.
    void pagesStrings();
    void steperMax();
    void changed();

    PrintableView& m_printView;
    PrintContentModel m_model;
    QRadioButton* m_radioButtonGantt = nullptr;
    QRadioButton* m_radioButtonOutline = nullptr;
    QRadioButton* m_radioButtonGanttOutline = nullptr;
    QDoubleSpinBox* m_scaleTextField = nullptr;
    QSpinBox* m_widthTextField = nullptr;
    QSpinBox* m_heightTextField = nullptr;
    QLineEdit* m_totalTextField = nullptr;
};
