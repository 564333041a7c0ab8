/*
 * Builds a feedback mail and hands it to the user's mail program. feedbackSheetAlert() is the
 * entry: it asks through m_prompts, then goes to feedback() for a plain mail or to
 * feedbackIncludeFileDocument(), which first saves a copy of the plan. Both take their text from
 * messageText() and end in compose(), which tries xdg-email through m_launcher and falls back to a
 * mailto link. The launcher and the prompts are replaceable objects owned by the manager, so the
 * flow can run without a dialog or a mail program.
 */
#include "RVFeedbackManager.h"

#include "ApplicationInfo.h"
#include "CVDocument.h"
#include "DesktopLinks.h"
#include "DocumentCopies.h"
#include "WorkWithFileSystem.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>
#include <QVersionNumber>

#include <utility>

namespace {

// One table row: identifiers that share a model name, and that name with %1 where the matched
// identifier goes.
struct ModelRow {
    std::initializer_list<const char*> identifiers;
    const char* format;
};

// The firmware of an Apple computer names its model by these identifiers,
// also under Linux; other machines fall back to "unknown".
const ModelRow ModelTable[] = {
    {{"Macmini6,1", "Macmini6,2"}, "Mac Mini Late 2012 (%1)"},
    {{"Macmini7,1"}, "Mac Mini Late 2014 (%1)"},
    {{"Macmini8,1"}, "Mac Mini 2018 (%1)"},
    {{"Macmini9,1"}, "Mac Mini M1 2020 (%1)"},
    {{"MacBookAir5,1", "MacBookAir5,2"}, "MacBook Air Mid 2012 (%1)"},
    {{"MacBookAir6,1", "MacBookAir6,2"}, "MacBook Air Mid 2013 and Early 2014 (%1)"},
    {{"MacBookAir7,1", "MacBookAir7,2"}, "MacBook Air Early 2015 (%1)"},
    {{"MacBookAir8,1"}, "MacBook Air Late 2018 (%1)"},
    {{"MacBookAir8,2"}, "MacBook Air Mid 2017 (%1)"},
    {{"MacBookAir9,1"}, "MacBook Air 2020 (%1)"},
    {{"MacBookAir10,1"}, "MacBook Air M1 2020 (%1)"},
    {{"MacBook8,1"}, "MacBook Early 2015 (%1)"},
    {{"MacBook9,1"}, "MacBook Early 2016 (%1)"},
    {{"MacBook10,1"}, "MacBook Mid 2017 (%1)"},
    {{"MacBookPro6,1", "MacBookPro6,2", "MacBookPro6,3"}, "MacBook Pro Mid 2010 (%1)"},
    {{"MacBookPro8,1", "MacBookPro8,2", "MacBookPro8,3"}, "MacBook Pro Early and Late 2011 (%1)"},
    {{"MacBookPro9,1", "MacBookPro9,2"}, "MacBook Pro Mid 2012 (%1)"},
    {{"MacBookPro10,1", "MacBookPro10,2"}, "MacBook Pro Retina Mid 2012 and Early 2013 (%1)"},
    {{"MacBookPro11,1", "MacBookPro11,2", "MacBookPro11,3"}, "MacBook Pro Retina Mid 2014 (%1)"},
    {{"MacBookPro11,4", "MacBookPro11,5"}, "MacBook Pro Retina Mid 2015 (%1)"},
    {{"MacBookPro12,1"}, "MacBook Pro Retina Early 2015 (%1)"},
    {{"MacBookPro13,1", "MacBookPro13,2", "MacBookPro13,3"}, "MacBook Pro Late 2016 (%1)"},
    {{"MacBookPro14,1", "MacBookPro14,2", "MacBookPro14,3"}, "MacBook Pro Mid 2017 (%1)"},
    {{"MacBookPro15,1"}, "MacBook Pro (15-inch, 2018) (%1)"},
    {{"MacBookPro15,2"}, "MacBook Pro (13-inch, 2018 and 2019, Four Thunderbolt 3 ports) (%1)"},
    {{"MacBookPro15,3"}, "MacBook Pro (15-inch, 2019) (%1)"},
    {{"MacBookPro16,1", "MacBookPro16,4"}, "MacBook Pro (16-inch, 2019) (%1)"},
    {{"MacBookPro16,2"}, "MacBook Pro (13-inch, 2020, Four Thunderbolt 3 ports) (%1)"},
    {{"MacBookPro16,3"}, "MacBook Pro (13-inch, 2020, Two Thunderbolt 3 ports) (%1)"},
    {{"MacBookPro17,1"}, "MacBook Pro (13-inch, M1, 2020) (%1)"},
    {{"MacBookPro18,1", "MacBookPro18,2"}, "MacBook Pro (16-inch, 2021) (%1)"},
    {{"MacBookPro18,3", "MacBookPro18,4"}, "MacBook Pro (14-inch, 2021) (%1)"},
    {{"iMac13,1", "iMac13,2"}, "iMac Late 2012 (%1)"},
    {{"iMac14,1", "iMac14,2"}, "iMac Late 2013 (%1)"},
    {{"iMac14,4"}, "iMac Mid 2014 (%1)"},
    {{"iMac15,1"}, "iMac Retina 5K Late 2014 and Mid 2015 (%1)"},
    {{"iMac16,1"}, "iMac Late 2015 (%1)"},
    {{"iMac16,2", "iMac17,1"}, "iMac Retina Late 2015 (%1)"},
    {{"iMac18,1"}, "iMac (21.5-inch, 2017) (%1)"},
    {{"iMac18,2"}, "iMac (Retina 4K, 21.5-inch, 2017) (%1)"},
    {{"iMac18,3"}, "iMac (Retina 5K, 27-inch, 2017) (%1)"},
    {{"iMac19,1"}, "iMac (Retina 5K, 27-inch, 2019) (%1)"},
    {{"iMac19,2"}, "iMac (21.5-inch Retina Early 2019) (%1)"},
    {{"iMac20,1", "iMac20,2"}, "iMac (Retina 5K, 27-inch, 2020) (%1)"},
    {{"iMac21,1", "iMac21,2"}, "iMac (24-inch, M1, 2021) (%1)"},
    {{"iMacPro1,1"}, "iMac Pro (%1)"},
    {{"MacPro5,1"}, "Mac Pro Mid 2010 and Mid 2012 (%1)"},
    {{"MacPro6,1"}, "Mac Pro Late 2013 (%1)"},
    {{"MacPro7,1"}, "Mac Pro 2019 (%1)"},
    {{"Mac13,1", "Mac13,2"}, "Mac Studio (2022) (%1)"},
    {{"Mac14,2"}, "MacBook Air (M2, 2022) (%1)"},
    {{"Mac14,7"}, "MacBook Pro (13-inch, M2, 2022) (%1)"},
};

// The classes here are not QObjects, so their plain tr() calls resolve to this function and share
// the "FeedbackManager" translation context.
QString tr(const char* text)
{
    return QApplication::translate("FeedbackManager", text);
}

} // namespace

bool MailLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    // The program is looked up in the PATH first, so one that is not installed gives false without
    // a start being tried, and compose() can move on to the link.
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments);
}

bool MailLauncher::openUrl(const QUrl& url)
{
    return DesktopLinks::open(url);
}

FeedbackPrompts::Choice FeedbackPrompts::askToIncludeFile(QWidget* window)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    tr("Do you want to send a copy file to the developers?"), QMessageBox::NoButton, window);
    box.setInformativeText(
        tr("All task names, resource names and notes will be replaced to protect confidential information"));
    QPushButton* without = box.addButton(tr("Send without File"), QMessageBox::AcceptRole);
    QPushButton* include = box.addButton(tr("Include File"), QMessageBox::ActionRole);
    box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Return therefore sends no file: including the plan takes a deliberate choice.
    box.setDefaultButton(without);
    box.exec();
    if (box.clickedButton() == without)
        return Choice::SendWithoutFile;
    if (box.clickedButton() == include)
        return Choice::IncludeFile;
    // The Cancel button ends here, and so does Escape, which presses the button with the reject
    // role.
    return Choice::Cancel;
}

RVFeedbackManager& RVFeedbackManager::shared()
{
    static RVFeedbackManager manager;
    return manager;
}

// Starts with the real launcher and prompts. Both pointers are used without a null check, so a
// replacement must not be null.
RVFeedbackManager::RVFeedbackManager()
    : m_launcher(std::make_unique<MailLauncher>())
    , m_prompts(std::make_unique<FeedbackPrompts>())
{
}

RVFeedbackManager::~RVFeedbackManager() = default;

QString RVFeedbackManager::feedbackSheetAlert(const CVDocument* current, QWidget* window, const QString& errorLog)
{
    // Without a document there is nothing to attach, so the question is skipped and the mail is
    // composed directly.
    if (!current) {
        feedback(errorLog);
        return QString();
    }
    switch (m_prompts->askToIncludeFile(window)) {
    case FeedbackPrompts::Choice::SendWithoutFile:
        feedback(errorLog);
        return QString();
    case FeedbackPrompts::Choice::IncludeFile:
        return feedbackIncludeFileDocument(*current, errorLog);
    case FeedbackPrompts::Choice::Cancel:
        break;
    }
    return QString();
}

bool RVFeedbackManager::feedback(const QString& errorLog)
{
    return compose(messageText(errorLog), QString());
}

QString RVFeedbackManager::feedbackIncludeFileDocument(const CVDocument& document, const QString& errorLog)
{
    // The mail gets this separate copy, never the open document, which is const here.
    std::unique_ptr<CVDocument> copy = DocumentCopies::reportsDocument(document);
    const QString root = m_temporaryRoot.isEmpty() ? QDir::tempPath() : m_temporaryRoot;
    // A fresh UUID names the folder, so two mails on one day do not overwrite each other's equally
    // named copy. The folder has to remain after this method returns: the mail program runs
    // detached and may read the file later.
    const QString folder = QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(folder);
    const QString extension = CVDocument::mainExtension();
    QString name = QStringLiteral("Untiled-%1").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    // In the new folder the first name is normally free. Otherwise the loop goes on until a name
    // is unused, so newNameToFile() must give a different name each time.
    while (QFileInfo::exists(QDir(folder).filePath(name + QLatin1Char('.') + extension)))
        name = WorkWithFileSystem::newNameToFile(name);
    QString attachment = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    QString error;
    // A copy that could not be written still leaves the mail to write.
    if (!copy->saveTo(attachment, &error))
        qWarning("The copy for the feedback mail was not written: %s", qPrintable(error));
    // The file's location also goes into the text, because the mailto fallback in compose()
    // carries no attachment; the user can still find the copy by it.
    const QString body = messageText(errorLog) + QLatin1Char('\n') + QUrl::fromLocalFile(attachment).toString();
    compose(body, attachment);
    return attachment;
}

// True means that a mail program or link handler was started, not that a mail was sent.
bool RVFeedbackManager::compose(const QString& body, const QString& attachment)
{
    // Arguments go to the program as they are: no shell reads them.
    if (m_launcher->startDetached(QStringLiteral("xdg-email"),
                                  xdgEmailArguments(recipient(), subject(), body, attachment)))
        return true;
    return m_launcher->openUrl(mailtoUrl(recipient(), subject(), body));
}

QString RVFeedbackManager::recipient() const
{
    return ApplicationInfo::shared().supportPath();
}

QString RVFeedbackManager::subject() const
{
    return tr("Feedback on %1").arg(QApplication::applicationName());
}

// With the log "E1" the text is two line breaks, "E1", one line break and the info block; with an
// empty log the block follows the two breaks directly.
QString RVFeedbackManager::messageText(const QString& errorLog) const
{
    QString text = QStringLiteral("\n\n");
    if (!errorLog.isEmpty())
        text += errorLog + QLatin1Char('\n');
    return text + feedbackBody();
}

QString RVFeedbackManager::feedbackBody() const
{
    return tr("Please, do not delete the text below") + QStringLiteral(":\n\n") + QStringLiteral("1. ")
        + tr("Device model") + QStringLiteral(": ") + deviceModelString(deviceModelIdentifier()) + QStringLiteral("\n")
        + QStringLiteral("2. ") + tr("System version") + QStringLiteral(": ") + systemVersion() + QStringLiteral("\n")
        + QStringLiteral("3. ") + tr("App version") + QStringLiteral(": ") + QApplication::applicationVersion();
}

// Parts that are absent count as 0 and leading zeros are lost: "22.04" gives "22.4.0", and a text
// that does not start with a number gives "0.0.0".
QString RVFeedbackManager::systemVersion(const QString& versionText)
{
    const QVersionNumber version = QVersionNumber::fromString(versionText);
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

QString RVFeedbackManager::systemVersion()
{
    // The numbers alone say little on Linux: the system's name and kernel
    // go beside them.
    return QStringLiteral("%1 (%2, %3 %4)")
        .arg(systemVersion(QSysInfo::productVersion()), QSysInfo::prettyProductName(), QSysInfo::kernelType(),
             QSysInfo::kernelVersion());
}

QString RVFeedbackManager::deviceModelIdentifier()
{
    QFile product(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (!product.open(QIODevice::ReadOnly))
        return QString();
    // The kernel ends the name with a line break. It must be trimmed off, or the exact comparison
    // in deviceModelString() would find no row.
    return QString::fromUtf8(product.readAll()).trimmed();
}

// Compares whole identifiers, case included, and the first match wins: "MacBookPro17,1" gives
// "MacBook Pro (13-inch, M1, 2020) (MacBookPro17,1)". An empty identifier, from a machine whose
// name could not be read, gives "unknown ()".
QString RVFeedbackManager::deviceModelString(const QString& identifier)
{
    for (const ModelRow& row : ModelTable)
        for (const char* known : row.identifiers)
            if (identifier == QLatin1String(known))
                return QString::fromLatin1(row.format).arg(identifier);
    return QStringLiteral("unknown (%1)").arg(identifier);
}

QStringList RVFeedbackManager::xdgEmailArguments(const QString& recipient, const QString& subject, const QString& body,
                                               const QString& attachment)
{
    // Each value is a list element of its own directly after its option, so blanks, quotes and
    // line breaks in the subject or body need no escaping.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                          body};
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    // The address has no option in front of it; xdg-email takes it as the plain argument after the
    // options.
    arguments << recipient;
    return arguments;
}

QUrl RVFeedbackManager::mailtoUrl(const QString& recipient, const QString& subject, const QString& body)
{
    // Subject and body are encoded separately before joining, so an "&" or "?" in the user's log
    // becomes %26 or %3F and cannot start another field. Line breaks become %0A, and the address
    // keeps its "@" readable.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@")
        + "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    // The bytes are already encoded, so they are parsed as such; strict mode makes a malformed
    // link invalid where the tolerant mode would try to repair it.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
