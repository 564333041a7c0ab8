#pragma once

#include <QScrollArea>

// The scroll area around a note's text: a themed rounded frame, filled in
// "ControlViewType1FillColor" and outlined in "ControlViewType1BorderColor".
class NoteScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit NoteScrollView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
