#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The window that shows one of the application's own pages: the local help
// page (with the version and the current year filled in) or the keyboard
// shortcuts. Every web and mail link opens in the user's own programs; only
// the pages shipped with the application load inside.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    enum class Page { Help, Shortcuts };

    explicit HelpWindow(Page page, QWidget* parent = nullptr);

    Page page() const { return m_page; }
    QTextBrowser* browser() const { return m_browser; }

    // The page's text as shown: the help page's placeholders replaced.
    static QString pageText(Page page);
    static QString fillPlaceholders(QString html, const QString& version, int year);

    // The shared window of each page, made on first use; showing it again
    // brings it to the front.
    static HelpWindow* showShared(Page page);

signals:
    // Whatever a link asked for, after it was handled.
    void linkFollowed(const QUrl& url);

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow(const QUrl& url);
    void applyBackground();

    Page m_page;
    QTextBrowser* m_browser;
};
