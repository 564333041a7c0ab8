#pragma once

#include <QMimeData>
#include <QString>

#include <memory>

// The MIME types the application's items travel under on the clipboard and
// in drags. Each holds data only this application reads, and every reader
// checks it before use.
namespace PasteboardTypes {
// Copy and Cut of items: a keyed archive with the copying document's token,
// the selected ids and archived copies of the items.
inline const QString CVTaskCopyType = QStringLiteral("application/x-corvane-x.CVTaskCopyType");
// Drags of items between the outline and the chart: the document's token and
// the dragged ids, nothing more.
inline const QString DragTaskID = QStringLiteral("application/x-corvane-x.DragTaskID");
inline const QString DragTaskIDGantView = QStringLiteral("application/x-corvane-x.DragTaskIDGantView");
inline const QString PlainText = QStringLiteral("text/plain");
} // namespace PasteboardTypes

// The general pasteboard the edit commands read and write. The application
// puts the desktop's clipboard in place at start-up; until then (and in
// tests) it is a pasteboard in memory, so the commands run without a display.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // What the pasteboard holds; nothing when it is empty.
    virtual const QMimeData* mimeData() const = 0;
    // Replaces the whole content (what it held before goes).
    virtual void setMimeData(std::unique_ptr<QMimeData> data) = 0;
    virtual void clear() = 0;

    bool hasType(const QString& type) const
    {
        const QMimeData* data = mimeData();
        return data && data->hasFormat(type);
    }

    // The pasteboard every document shares. `setGeneral` hands it over (the
    // application's clipboard); nothing puts back the one in memory.
    static Pasteboard& general();
    static void setGeneral(std::unique_ptr<Pasteboard> pasteboard);

protected:
    Pasteboard() = default;
};

// A pasteboard that keeps its content itself.
class MemoryPasteboard : public Pasteboard {
public:
    MemoryPasteboard() = default;
    const QMimeData* mimeData() const override { return m_data.get(); }
    void setMimeData(std::unique_ptr<QMimeData> data) override { m_data = std::move(data); }
    void clear() override { m_data.reset(); }

private:
    std::unique_ptr<QMimeData> m_data;
};
