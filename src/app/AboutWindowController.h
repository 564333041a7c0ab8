#pragma once

#include <QWidget>

class QLabel;

// The About window: the application's icon, name, version, the notice line
// with the current year, the web-site link and the support mail link. One
// window for the run; its texts are filled when it is first made.
class AboutWindowController : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindowController(QWidget* parent = nullptr);

    // The shared window, made on first use.
    static AboutWindowController* defaultController();
    // Brings the shared window to the front.
    static AboutWindowController* showShared();

    QLabel* appNameLabel() const { return m_appNameLabel; }
    QLabel* appVersionLabel() const { return m_appVersionLabel; }
    QLabel* appCopyrightLabel() const { return m_appCopyrightLabel; }
    QLabel* siteLabel() const { return m_siteLabel; }
    QLabel* emailLabel() const { return m_emailLabel; }

    // "mailto:<address>?subject=<subject>", the subject percent-encoded
    // (blanks as "%20", the colon kept).
    static QString supportMailLink(const QString& address, const QString& subject);

private:
    QLabel* m_appIconImageView;
    QLabel* m_appNameLabel;
    QLabel* m_appVersionLabel;
    QLabel* m_appCopyrightLabel;
    QLabel* m_siteLabel;
    QLabel* m_emailLabel;
};
