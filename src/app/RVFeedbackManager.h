#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class CVDocument;
class QWidget;

// How the feedback mail reaches the user's mail program: "xdg-email" run
// with a list of arguments (never through a shell), and a "mailto:" link
// when that cannot start. Tests record the calls instead.
class MailLauncher {
public:
    virtual ~MailLauncher() = default;
    // False when the program could not be started (not installed).
    virtual bool startDetached(const QString& program, const QStringList& arguments);
    virtual bool openUrl(const QUrl& url);
};

// What the Feedback command asks the user. The application asks with an
// alert; tests answer in its place.
class FeedbackPrompts {
public:
    enum class Choice { SendWithoutFile, IncludeFile, Cancel };
    virtual ~FeedbackPrompts() = default;
    virtual Choice askToIncludeFile(QWidget* window);
};

// The Help menu's Feedback command: an unsent mail to the makers in the
// user's mail program, with two empty lines for the user's text and a block
// naming the machine, the system and the application version; optionally an
// anonymised copy of the current plan attached.
class RVFeedbackManager {
public:
    static RVFeedbackManager& shared();

    RVFeedbackManager();
    ~RVFeedbackManager();

    void setLauncher(std::unique_ptr<MailLauncher> launcher) { m_launcher = std::move(launcher); }
    void setPrompts(std::unique_ptr<FeedbackPrompts> prompts) { m_prompts = std::move(prompts); }
    // Where the attachment folders are made; the system's temporary folder
    // when empty.
    void setTemporaryRoot(const QString& folder) { m_temporaryRoot = folder; }

    // With a current document, asks whether to include a copy of it; then
    // composes the mail (nothing on Cancel). Answers the attachment's path,
    // empty when none was written.
    QString feedbackSheetAlert(const CVDocument* current, QWidget* window, const QString& errorLog);
    // Composes the mail without a file; false when no mail program took it.
    bool feedback(const QString& errorLog);
    // Saves the anonymised copy of the document into a new folder under the
    // temporary folder as "Untiled-<dd-MM-yyyy>.cvpx" and composes the mail
    // with it attached. Answers the attachment's path (a copy that failed to
    // save is still named, as the mail names it).
    QString feedbackIncludeFileDocument(const CVDocument& document, const QString& errorLog);

    QString recipient() const;
    QString subject() const;
    QString feedbackBody() const;
    // The text the mail starts with: two line breaks for the user's words,
    // the error log and a line break when there is one, then the info block.
    QString messageText(const QString& errorLog) const;

    // "major.minor.patch" of a version text ("13.6" gives "13.6.0"); the
    // running system's when none is given.
    static QString systemVersion();
    static QString systemVersion(const QString& versionText);
    // The machine's model identifier (the firmware's product name), empty
    // when it cannot be read.
    static QString deviceModelIdentifier();
    // The model's name with the identifier in parentheses, "unknown (…)"
    // for an identifier no row of the table lists.
    static QString deviceModelString(const QString& identifier);

    static QStringList xdgEmailArguments(const QString& recipient, const QString& subject, const QString& body,
                                         const QString& attachment = QString());
    static QUrl mailtoUrl(const QString& recipient, const QString& subject, const QString& body);

private:
    bool compose(const QString& body, const QString& attachment);

    std::unique_ptr<MailLauncher> m_launcher;
    std::unique_ptr<FeedbackPrompts> m_prompts;
    QString m_temporaryRoot;
};
