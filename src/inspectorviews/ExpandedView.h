#pragma once

#include "ClipsView.h"

#include <QString>

class QLabel;
class QToolButton;
class QVBoxLayout;

// One collapsible section of an inspector: a header strip (disclosure button
// and title) above the section's content. Whether it is collapsed is kept in
// the user defaults under the section's key, shared by every window and kept
// across launches; a section without a key toggles without storing.
class ExpandedView : public ClipsView {
    Q_OBJECT
public:
    explicit ExpandedView(const QString& title = QString(), QWidget* parent = nullptr);

    // The inspector lays its fields out in here; it is hidden while the
    // section is collapsed.
    QWidget* content() const { return m_content; }

    bool contentIsHidden() const { return m_contentIsHidden; }
    // Checked (state 1) while the section is expanded.
    QToolButton* buttonHidden() const { return m_buttonHidden; }
    QWidget* viewHeader() const { return m_viewHeader; }
    QLabel* labelHeaderTitle() const { return m_labelHeaderTitle; }
    const QString& key() const { return m_key; }
    // The header's height; 20 unless set.
    int minHeight();
    void setMinHeight(int height);

    // Binds the section to its key and takes the state stored there; a key
    // without a value is stored as expanded.
    void setKey(const QString& key);
    void blockSetKey(const QString& key) { setKey(key); }

    // Collapses an expanded section and expands a collapsed one, storing the
    // new state under the key.
    void actionButtonHide();
    // A click on the header: the same as a click on the disclosure button.
    void viewHeaderClick();

    // Replaces the header strip; a click on it toggles the section.
    void setViewHeader(QWidget* header);

signals:
    void contentHiddenChanged(bool hidden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();

    bool m_contentIsHidden = false;
    QToolButton* m_buttonHidden = nullptr;
    QWidget* m_viewHeader = nullptr;
    QLabel* m_labelHeaderTitle = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QString m_key;
    int m_minHeight = 0;
};
