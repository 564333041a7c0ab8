#pragma once

#include <QIcon>
#include <QString>

#include <memory>

class TemplateManager;

// What belongs to the application rather than to a document: the support
// and web addresses the Help menu, the About window and the feedback mail
// use, the application's icon and the shared template store. The addresses
// are configuration, read from the application's resource
// "application-info.json"; a key the user defaults hold overrides it.
class ApplicationInfo {
public:
    static ApplicationInfo& shared();

    ApplicationInfo();
    ~ApplicationInfo();

    // The support e-mail address: the feedback mail's recipient.
    QString supportPath() const { return value(QStringLiteral("supportPath")); }
    // The maker's web site (its knowledge-base page).
    QString sitePath() const { return value(QStringLiteral("sitePath")); }
    // The host of the web site, the link text of the About window.
    QString siteHost() const { return value(QStringLiteral("siteHost")); }
    // The on-line help and the how-to videos, opened in the browser.
    QString helpPath() const { return value(QStringLiteral("helpPath")); }
    QString howToVideoPath() const { return value(QStringLiteral("howToVideoPath")); }
    // The About window's notice line, with the year for "%1".
    QString copyrightFormat() const { return value(QStringLiteral("copyrightFormat")); }
    // The page where newer versions are published, set by the build; empty
    // when the build sets none (then nothing offers to look for updates).
    static QString releasePagePath();

    // The application's window icon, or one drawn here when none is set.
    static QIcon appIcon();

    // The template store, made (and the built-in templates unpacked) on
    // first use.
    TemplateManager& templateManager();
    // Drops the store; the next one is made in `folder` (tests keep their
    // templates apart), or in the standard place when it is empty.
    void useTemplateDirectory(const QString& folder);

private:
    QString value(const QString& key) const;

    std::unique_ptr<TemplateManager> m_templateManager;
    QString m_templateDirectory;
};
