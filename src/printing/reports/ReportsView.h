#pragma once

#include "ClipsView.h"

// The background of the reports window's content, in the named colour
// "ReportFillColor".
class ReportsView : public ClipsView {
    Q_OBJECT
public:
    explicit ReportsView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
