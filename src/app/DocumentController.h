#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CVDocument;
class MainWindowController;
class QWidget;

// What the document commands ask the user. The application asks with
// dialogs; tests answer in their place.
class DocumentPrompts {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~DocumentPrompts() = default;
    virtual SaveChoice askToSave(QWidget* window, const QString& documentName);
    virtual bool confirmRevert(QWidget* window, const QString& documentName);
    // A package path, or empty when cancelled.
    virtual QString openPath(QWidget* window);
    virtual QString savePath(QWidget* window, const QString& suggestedName);
    // Where a zipped document is unpacked, or empty when cancelled.
    virtual QString unzipPath(QWidget* window, const QString& suggestedName);
    virtual void showError(QWidget* window, const QString& message);
    // Whether the stored baseline `name` may be deleted (it cannot be undone).
    virtual bool confirmDeleteBaseline(QWidget* window, const QString& name);
    // Where the export writes, chosen in a file dialog offering
    // `nameFilter` and adding `extension` to a name typed without one;
    // empty when cancelled. A file there is replaced only when the user
    // said so in that dialog.
    virtual QString exportPath(QWidget* window, const QString& suggestedPath, const QString& nameFilter,
                               const QString& extension);
    // Whether the existing file `path` may be replaced by an export.
    virtual bool confirmReplace(QWidget* window, const QString& path);
    // Whether an image export may replace these existing files, the chosen
    // one and those beside it (its further pages or tiles); asked once for
    // all of them.
    virtual bool confirmReplaceSiblings(QWidget* window, const QStringList& paths);
    // Whether the template `name` may be replaced by the one being saved.
    virtual bool confirmReplaceTemplate(QWidget* window, const QString& name);
    // An export that wrote its file but had to change some values to fit
    // the format: what it changed.
    virtual void showExportNotes(QWidget* window, const QStringList& notes);
    // An import that made no document: the reason, with the import's log
    // to read.
    virtual void showImportFailure(QWidget* window, const QString& message, const QString& log);
    // The import log of the document in `window`, in a window of its own.
    virtual void showImportLog(QWidget* window, const QString& log);
};

// The open documents of the application, one window each, and the commands
// that make, open and close them.
class DocumentController : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxRecentDocuments = 10;

    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    DocumentPrompts& prompts() { return *m_prompts; }
    void setPrompts(std::unique_ptr<DocumentPrompts> prompts) { m_prompts = std::move(prompts); }

    // A new untitled document in a window of its own, shown.
    MainWindowController* newDocument();
    // File > Duplicate: an untitled copy of the document as it stands
    // (unsaved changes included, without its file, baselines or history),
    // in a window of its own.
    MainWindowController* duplicateDocument(const CVDocument& source);
    // A new untitled document made from the template `fileName` (with its
    // extension) of the application's template store, its outline columns
    // fitted to their contents; an error message and no window when the
    // template cannot be read.
    MainWindowController* openTemplate(const QString& fileName);
    // Opens the file in a window; the window already showing it is raised.
    // A file that cannot be read gives an error message and no window.
    MainWindowController* openDocument(const QString& path);
    // What the application opens when it starts: the files given, or a new
    // untitled document when none is. False when no window opened.
    bool openAtStartUp(const QStringList& files);
    // Asks for a file and opens it.
    MainWindowController* openWithDialog(QWidget* parent);
    // Closes every window, asking about each unsaved one; false (and the
    // rest left open) when the user cancelled.
    bool closeAll();
    // Quits when every window closed.
    void quit();

    const std::vector<MainWindowController*>& windows() const { return m_windows; }
    MainWindowController* windowForPath(const QString& path) const;

    QStringList recentDocuments() const;
    void noteRecentDocument(const QString& path);
    void clearRecentDocuments();

signals:
    void recentDocumentsChanged();

private:
    MainWindowController* show(std::unique_ptr<CVDocument> document);
    QString untitledName() const;

    std::unique_ptr<DocumentPrompts> m_prompts;
    std::vector<MainWindowController*> m_windows;
};
