#pragma once

#include "CompletionRun.h"

#include <QWidget>

class CVDocument;
class QAction;
class QSlider;

// "Completion": a slider from 0 to 100 showing the shown item's completion
// and setting the last selected item's. A drag from press to release, or a
// run of held keys, is one undo step; a milestone snaps to 0 or 100.
class TouchBarItemComplition : public QWidget {
    Q_OBJECT
public:
    TouchBarItemComplition(CVDocument* document, QAction* enabledBy, QWidget* parent = nullptr);

    QSlider* tbslider() const { return m_slider; }
    // Shows a completion without editing anything; ignored while the user
    // moves the slider.
    void showValue(float percent);
    bool runOpen() const { return m_run.isOpen(); }
    // Ends the run under way, keeping it as one step when it changed anything.
    void endRun();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sliderChanged(int value);
    void beginRun();

    CVDocument* m_document;
    QSlider* m_slider;
    CompletionRun m_run;
    bool m_keyHeld = false;
};
