#pragma once

#include <QWidget>

class QLabel;
class RVSegmentView;
class UserDefaults;

// The application's preferences (Edit > Preferences…): which modifier key
// does the chart's Option gestures (a task's completion by drag, a
// milestone's completion toggle, zoom by wheel), Alt or Ctrl. The choice is
// stored in the user defaults at once and holds for every open chart from
// the next gesture on. One window for the run; it shows the stored choice
// each time it opens.
class PreferencesWindow : public QWidget {
    Q_OBJECT

public:
    explicit PreferencesWindow(QWidget* parent = nullptr);

    // The shared window, made on first use.
    static PreferencesWindow* defaultController();
    // Brings the shared window to the front.
    static PreferencesWindow* showShared();

    // The defaults the window reads and writes; the standard ones unless set.
    void setUserDefaults(UserDefaults* defaults);
    // Shows the stored choice again.
    void reloadValues();

    RVSegmentView* modifierSwitch() const { return m_modifierSwitch; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    UserDefaults& defaults() const;

    UserDefaults* m_defaults = nullptr;
    RVSegmentView* m_modifierSwitch;
    QLabel* m_modifierLabel;
    QLabel* m_modifierNote;
};
