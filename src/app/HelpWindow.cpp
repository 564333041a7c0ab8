/*
 * Shows a built-in HTML page in a text browser and decides where each clicked link goes. The page
 * is read from the application's resources, and the help page has its version and year markers
 * filled in before display. Clicks come back through follow(), which scrolls, loads a page from
 * the resources or hands the address to the desktop, then emits linkFollowed.
 */
#include "HelpWindow.h"

#include "DesktopLinks.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ThemedPainting.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString resourcePath(HelpWindow::Page page)
{
    return page == HelpWindow::Page::Help ? QStringLiteral(":/help/UG_Project_iPad.html")
                                          : QStringLiteral(":/help/shortcuts.html");
}

} // namespace

HelpWindow::HelpWindow(Page page, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_page(page)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("WebWindow"));
    setWindowTitle(page == Page::Help ? tr("Help") : tr("Keyboard Shortcuts"));
    resize(page == Page::Help ? QSize(760, 640) : QSize(560, 620));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->document()->setDocumentMargin(18);
    // Links are ours to follow: the browser widget would otherwise try to
    // show a web page inside the window.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    applyBackground();
    // The trailing slash matters: follow() resolves relative links against this address, so
    // "a.html" becomes qrc:/help/a.html, while without the slash it would become qrc:/a.html.
    m_browser->document()->setBaseUrl(QUrl(QStringLiteral("qrc:/help/")));
    // A missing page leaves the window empty; it keeps its title.
    m_browser->setHtml(pageText(page));
}

QString HelpWindow::fillPlaceholders(QString html, const QString& version, int year)
{
    html.replace(QStringLiteral("#*VERSION*#"), version);
    html.replace(QStringLiteral("#*CURRENT_YEAR*#"), QString::number(year));
    return html;
}

QString HelpWindow::pageText(Page page)
{
    QFile file(resourcePath(page));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString html = QString::fromUtf8(file.readAll());
    // The shortcuts page is returned as stored; only the help page goes through
    // fillPlaceholders().
    if (page == Page::Shortcuts)
        return html;
    return fillPlaceholders(html, QApplication::applicationVersion(), QDate::currentDate().year());
}

void HelpWindow::follow(const QUrl& url)
{
    // This test has to come first: an external address with a fragment but no path, such as a bare
    // host followed by #top, would also match the next condition and be taken for an anchor in the
    // current page.
    if (DesktopLinks::isExternal(url)) {
        DesktopLinks::open(url);
    } else if (url.hasFragment() && (url.path().isEmpty() || url.adjusted(QUrl::RemoveFragment).isEmpty())) {
        m_browser->scrollToAnchor(url.fragment());
    } else {
        const QUrl resolved = m_browser->document()->baseUrl().resolved(url);
        // Only the application's own pages load here; anything else (a
        // file elsewhere, another scheme) is the desktop's to open.
        if (resolved.scheme() == QLatin1String("qrc"))
            m_browser->setSource(resolved);
        else
            DesktopLinks::open(resolved);
    }
    emit linkFollowed(url);
}

void HelpWindow::applyBackground()
{
    QPalette palette = m_browser->palette();
    palette.setColor(QPalette::Base, ThemedPainting::color(QStringLiteral("HelpFillColor")));
    m_browser->setPalette(palette);
}

// The palette is set on the child browser, not on this window, so recolouring does not bring the
// event back here.
void HelpWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange) {
        applyBackground();
        NotificationCenter::defaultCenter().post(Notifications::ReportsChangedAppearance, QVariant(), nullptr);
    }
}

HelpWindow* HelpWindow::showShared(Page page)
{
    // One slot per page. QPointer turns null when its window is destroyed, and closing destroys it
    // through WA_DeleteOnClose, so the next call makes a new window instead of using a dead one.
    static QPointer<HelpWindow> windows[2];
    QPointer<HelpWindow>& window = windows[page == Page::Help ? 0 : 1];
    if (!window) {
        window = new HelpWindow(page);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
