/*
 * Builds a fixed-width column of labels and fills them once, in the constructor, from the
 * application object and ApplicationInfo. The two link labels leave opening an address to
 * DesktopLinks. showShared gets its window from defaultController, so repeated calls raise the
 * same one. The application's name and version must be set before the first call, because a later
 * change does not reach the labels.
 */
#include "AboutWindowController.h"

#include "ApplicationInfo.h"
#include "DesktopLinks.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* centredLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// All three parts are HTML-escaped, so a quote in an address cannot end the href attribute. The
// single arg() call with three arguments fills the places in one pass; chained calls could mistake
// the "%20" of an encoded mail subject for a place marker.
QString linkText(const QString& lead, const QString& address, const QString& text)
{
    return QStringLiteral("%1<a href=\"%2\" style=\"color:#2F6FE4; text-decoration:none\">%3</a>")
        .arg(lead.toHtmlEscaped(), address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

AboutWindowController::AboutWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_appIconImageView(new QLabel(this))
    , m_appNameLabel(centredLabel(this))
    , m_appVersionLabel(centredLabel(this))
    , m_appCopyrightLabel(centredLabel(this))
    , m_siteLabel(centredLabel(this))
    , m_emailLabel(centredLabel(this))
{
    setObjectName(QStringLiteral("AboutWindow"));
    const QString name = QApplication::applicationName();
    setWindowTitle(tr("About %1").arg(name));
    const ApplicationInfo& info = ApplicationInfo::shared();

    m_appIconImageView->setPixmap(ApplicationInfo::appIcon().pixmap(96, 96));
    m_appIconImageView->setAlignment(Qt::AlignHCenter);
    m_appNameLabel->setText(name);
    QFont nameFont = m_appNameLabel->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    nameFont.setWeight(QFont::DemiBold);
    m_appNameLabel->setFont(nameFont);
    m_appVersionLabel->setText(tr("Version %1").arg(QApplication::applicationVersion()));
    m_appCopyrightLabel->setText(info.copyrightFormat().arg(QDate::currentDate().year()));
    QFont small = m_appCopyrightLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_appCopyrightLabel->setFont(small);

    m_siteLabel->setText(linkText(tr("Web site: "), info.sitePath(), info.siteHost()));
    const QString subject = QStringLiteral("%1 %2").arg(tr("Support:"), name);
    m_emailLabel->setText(
        linkText(tr("Support:") + QLatin1Char(' '), supportMailLink(info.supportPath(), subject), info.supportPath()));
    for (QLabel* link : {m_siteLabel, m_emailLabel}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With this set to true, QLabel would open the address itself and not emit linkActivated,
        // so the handler below would not run.
        link->setOpenExternalLinks(false);
        // The encoded subject must reach the mail program as written.
        connect(link, &QLabel::linkActivated, this,
                [](const QString& address) { DesktopLinks::open(QUrl::fromEncoded(address.toUtf8())); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(6);
    layout->addWidget(m_appIconImageView);
    layout->addSpacing(6);
    layout->addWidget(m_appNameLabel);
    layout->addWidget(m_appVersionLabel);
    layout->addSpacing(10);
    layout->addWidget(m_siteLabel);
    layout->addWidget(m_emailLabel);
    layout->addSpacing(10);
    layout->addWidget(m_appCopyrightLabel);
    setFixedWidth(360);
}

QString AboutWindowController::supportMailLink(const QString& address, const QString& subject)
{
    // A subject of "Support: Corvane X" becomes "Support:%20Corvane%20X". Percent-encoded output
    // is plain ASCII, so fromLatin1 loses nothing. The address is inserted as given, without
    // encoding.
    return QStringLiteral("mailto:%1?subject=%2")
        .arg(address, QString::fromLatin1(QUrl::toPercentEncoding(subject, ":")));
}

AboutWindowController* AboutWindowController::defaultController()
{
    // The window has no parent and sets no delete-on-close attribute, so closing it only hides it
    // and the pointer stays usable for the next call.
    static AboutWindowController* window = new AboutWindowController();
    return window;
}

AboutWindowController* AboutWindowController::showShared()
{
    AboutWindowController* window = defaultController();
    // show() does nothing for a window that is already visible behind others, hence the raise and
    // the activation after it.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
