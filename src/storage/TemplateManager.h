#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CVDocument;

// The user's templates: ordinary project packages in the template folder
// ("Corvane X/Template" in the user's data folder). The built-in templates
// are shipped as zipped archives among the resources and unpacked into the
// folder by every new store, over the files of the same path.
class TemplateManager {
public:
    // The folder from the standard data location.
    TemplateManager();
    // A store in `templateDirectory` (tests, portable set-ups).
    explicit TemplateManager(const QString& templateDirectory);

    static QString defaultTemplateDirectory();
    QString urlTemplateDirectory() const;
    static QStringList allDefaultTemplates();
    // Unpacks each built-in template over the one in the folder: the shipped
    // files replace those of the same path, other files stay. False when one
    // could not be unpacked.
    bool copyCustomTemplate(QString* error = nullptr);
    // File names ("<name>.cvpx") of the templates in the folder: the
    // built-in ones first, then the user's by name.
    QStringList allTemplates() const;
    static bool isDefaultTemplate(const QString& name);

    // A new untitled document made from the template `fileName`, a bare
    // file name with the extension "cvpx".
    std::unique_ptr<CVDocument> openTemplate(const QString& fileName, QString* error) const;
    // Makes the document the template `name`: a document with a file has
    // that package (as last saved) copied there, an untitled one is saved
    // there; either way the template becomes the document's file. Refused
    // for an unsafe name, and for a taken one unless the document is
    // untitled and `replace` (the user agreed), when the old template stays
    // until the new one is complete.
    bool saveTemplate(CVDocument& document, const QString& name, QString* error, bool replace = false) const;
    bool hasTemplate(const QString& name) const;
    bool renameTemplate(const QString& name, const QString& newName, QString* error) const;
    // Copies the template to `newName`; the name actually used (made unique
    // like "Plan 1") is returned in `usedName`.
    bool copyTemplate(const QString& name, const QString& newName, QString* usedName, QString* error) const;
    // Moves the template to the user's trash (or the folder set below); an
    // entry of the same name there is not replaced.
    bool moveToTrashTemplate(const QString& name, QString* error) const;
    // A folder that stands for the trash (tests; systems without one).
    void setTrashDirectory(const QString& folder) { m_trashDirectory = folder; }
    // The path of the template `name` (bare name).
    QString templatePath(const QString& name) const;

private:
    bool ensureDirectory(QString* error) const;
    bool checkedName(const QString& name, QString* error) const;

    QString m_directory;
    QString m_trashDirectory;
};
