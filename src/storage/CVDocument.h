#pragma once

#include "EditedDocument.h"
#include "ObserverToken.h"
#include "PackageFolder.h"
#include "ProjectDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class UndoRedoManager;


// The project document: one open plan with its package ("cvpx", a folder
// of keyed archives). It owns the live project and settings, the package in
// memory and the undo history. It holds no window; the shell adds those.
//
// Members of the package: "Project.cbin" (the project's archive),
// "Settings.cbin" (the settings'), "Bases/<name>.cbin" (baselines),
// "QuickLook/Preview.jpg", and the folders "Attachments" and "Other", kept as
// found.
class CVDocument : public ProjectDocument, public EditedDocument {
public:
    // The platform's change kinds, by which the document tracks whether it
    // differs from its file.
    enum ChangeKind { NSChangeDone = 0, NSChangeUndone = 1, NSChangeCleared = 2, NSChangeRedone = 5,
                      NSChangeDiscardable = 256 };

    static QString fileTypeIDFrom(unsigned index);
    static QString fileExtensionFrom(unsigned index);
    static QString mainTypeID() { return fileTypeIDFrom(1); }
    static QString mainExtension() { return fileExtensionFrom(1); }
    static QString templateTypeID() { return mainTypeID() + QStringLiteral("_template"); }

    static inline const QString ProjectMember = QStringLiteral("Project.cbin");
    static inline const QString SettingsMember = QStringLiteral("Settings.cbin");
    static inline const QString BasesFolder = QStringLiteral("Bases");
    static inline const QString AttachmentsFolder = QStringLiteral("Attachments");
    static inline const QString OtherFolder = QStringLiteral("Other");
    static inline const QString PreviewMember = QStringLiteral("QuickLook/Preview.jpg");

    ~CVDocument() override;
    CVDocument(const CVDocument&) = delete;
    CVDocument& operator=(const CVDocument&) = delete;

    // A new untitled document: default settings and plan, the live model
    // read back from the package it was written into.
    static std::unique_ptr<CVDocument> newDocument(const QString& displayName = QStringLiteral("Untitled"));
    // Opens the package at `path`. Nothing, and `error` naming the file,
    // when it is no package or its project cannot be read: a file that did
    // not load is never replaced by a default plan. A package of the older
    // kind ("cvp") opens as a new, untitled and edited "cvpx" document of
    // the same name.
    static std::unique_ptr<CVDocument> open(const QString& path, QString* error);
    // A new untitled document made from the template package at `path`,
    // its plan moved to start (or end) today. The template is not its file.
    static std::unique_ptr<CVDocument> initWithTemplate(const QString& path, QString* error);

    // Writes the document to its file; refused for an untitled document and
    // for one whose file failed to read back on revert. A failed save is
    // reported and leaves the file on disk as it was.
    bool save(QString* error);
    // Writes the document as the package `path`, which becomes its file.
    bool saveAs(const QString& path, QString* error);
    // Writes the current state as the package `path` without changing the
    // document's file (copies, zipped archives, templates).
    bool saveTo(const QString& path, QString* error);
    // Reads the document's file again, dropping unsaved changes. When the
    // file cannot be read the document stays as it is and will not save
    // over that file.
    bool revert(QString* error);

    // The package as a save would write it now: the live model written into
    // "Project.cbin" and "Settings.cbin", empty folders left out. None, with
    // `error`, when the model cannot be written (a plan too large for its
    // file): nothing is to be written then.
    std::optional<PackageMembers> fileWrapper(QString* error);
    // The package in memory as it stands (members are written on save).
    const PackageMembers& documentFileWrapper() const { return m_package; }
    // Puts the chart's preview image (JPEG bytes) into the package; it
    // reaches the disk with the next save.
    void addPreviewImage(const QByteArray& jpeg);
    // Writes the preview member alone into the package on disk, when the
    // document's file is a package folder that holds what the document
    // shows (no unsaved changes): a closing window leaves its picture
    // without saving the plan again. False with `error` when writing failed;
    // true when there was nothing to write.
    bool writePreviewImage(QString* error);

    // --- Baselines, the members of "Bases" (file names carry ".cbin").
    // Names by date, oldest first.
    QStringList baselines(bool withExtension) const;
    // Stores `data` as "Bases/<fileName>" and marks the document edited;
    // false (nothing stored) for an unsafe name or one already taken.
    bool addBaseline(const QByteArray& data, const QString& fileName);
    std::optional<QByteArray> baselineData(const QString& fileName) const;
    // Removes the member and marks the document edited; false when none.
    bool removeBaseline(const QString& fileName);
    // Takes over the members of `source`'s package this one lacks
    // (baselines, attachments, the preview), dates kept, and marks the
    // document edited: a duplicate keeps all its source holds.
    void takeMissingMembers(const CVDocument& source);

    // --- ProjectDocument.
    Project* project() const override { return m_project.get(); }
    ProjectSettings* projectSettings() const override { return m_settings.get(); }
    void setProject(std::unique_ptr<Project> project) override;
    // The project, which the document no longer holds.
    std::unique_ptr<Project> takeProject() { return std::move(m_project); }
    void setProjectSettings(std::unique_ptr<ProjectSettings> settings) override;
    ProjectOrganizer* projectOrganizer() override { return &m_organizer; }
    // The window's views register themselves here while they exist.
    ProjectViews* views() const override { return m_views; }
    void setViews(ProjectViews* views) { m_views = views; }
    DataContainer* dataContainer() override { return &m_dataContainer; }

    // --- Document facts.
    // The package's path; empty for an untitled document.
    const QString& fileURL() const { return m_fileURL; }
    // The file type the document is saved as (always the main type).
    const QString& fileType() const { return m_fileType; }
    const QString& displayName() const { return m_displayName; }
    // The package was moved to `path` (renamed within its folder): the
    // document's file, its name and the plan's title follow it.
    void setFileURL(const QString& path);
    // Renames the document and its project's title; an empty or the same
    // name changes nothing.
    void setDisplayName(const QString& name);
    bool isInitWithTemplate() const { return m_initWithTemplate; }
    // True when the document differs from its file (or was never saved
    // after an edit).
    bool isDocumentEdited() const { return m_edited; }
    void updateChangeCount(ChangeKind kind);
    // A change taken back before it was recorded leaves the mark as it was.
    void restoreEditedMark(bool edited) { m_edited = edited; }
    // The model's own marks (a baseline set, a setting changed).
    void updateChangeCount(ChangeType change) override;
    // Counts the changes of the model the document heard of; the undo
    // history tells by it whether anything changed between two snapshots.
    quint64 changeSerial() const { return m_changeSerial; }
    // What the reader passed over in the file (wrong types, unknown kinds).
    const QStringList& readIssues() const { return m_readIssues; }
    // The undo history, made on first use.
    UndoRedoManager* undoRedoManager();

    // --- The import log: what an import from another format did to make
    // this document, kept while it is open (never saved). Each line is the
    // time in GMT ("yyyy-MM-dd HH:mm:ss." and the milliseconds of the day),
    // a blank, the text and a line feed.
    static QString logLine(const QDateTime& when, const QString& text);
    void addLog(const QString& text) { m_logImport += logLine(QDateTime::currentDateTimeUtc(), text); }
    const QString& logImport() const { return m_logImport; }
    void setLogImport(const QString& log) { m_logImport = log; }

private:
    CVDocument();
    // Rebuilds the live settings and project from the package; false with
    // `error` when the project (or settings present) cannot be read.
    bool openWithFileWrapper(const QString& describedAs, QString* error);
    // Reads the package at `path` into a new document, keeping the bytes of
    // the project it was read from.
    static std::unique_ptr<CVDocument> openPackage(const QString& path, QString* error);
    void releaseProjectBytes();
    // The member written anew from the live model; false, with `error`, and
    // the member as it was, when it cannot be written.
    bool changeFileWrapperProject(QString* error = nullptr);
    bool changeFileWrapperProjectSettings(QString* error = nullptr);
    void reanchorTemplateDates();
    void observeChanges();
    bool writePackage(const QString& path, QString* error);

    // The project comes first: building the settings asks for it (none yet).
    std::unique_ptr<Project> m_project;
    std::unique_ptr<ProjectSettings> m_settings;
    PackageMembers m_package;
    QString m_fileURL;
    QString m_fileType;
    QString m_displayName;
    QString m_unreadableFile;
    QStringList m_readIssues;
    QString m_logImport;
    bool m_initWithTemplate = false;
    bool m_edited = false;
    quint64 m_changeSerial = 0;
    // The undo history's state that matches the file, to tell after undo
    // and redo whether the document is edited.
    quint64 m_savedStateID = 0;
    ProjectOrganizer m_organizer;
    DataContainer m_dataContainer;
    ProjectViews* m_views = nullptr;
    std::unique_ptr<UndoRedoManager> m_undoRedoManager;
    std::vector<ObserverToken> m_observers;
};
