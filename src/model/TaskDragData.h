#pragma once

#include "PastePosition.h"
#include "Pasteboard.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class Project;
class ProjectDocument;

// The payload of a drag of outline rows: the dragging document's token and
// the dragged ids, a small keyed archive under "DragTaskID". Drops also read
// it under "DragTaskIDGantView", which the outline accepts but nothing
// writes: the chart has no drag of its own, since a press on a bar moves,
// resizes, completes or links it in time, and rows are reordered in the
// outline. Only ids travel; a drop reads them back through the checked
// archive reader and takes them only when they come from the very document
// dropped on and each names one of its items. It lives with the model so
// that any view can use it without knowing the outline.
class TaskDragData {
public:
    static constexpr qsizetype MaxBytes = qsizetype(8) << 20;

    // Nothing, with the message for the user in `error` when given, for ids
    // too many to be written.
    static std::unique_ptr<QMimeData> mimeData(ProjectDocument& document, const std::vector<qint64>& ids,
                                               const QString& type = PasteboardTypes::DragTaskID,
                                               QString* error = nullptr);
    // The dragged ids if the data may be dropped on the document, each once
    // in the order dragged; nothing for data of another document, of
    // another run of the application, damaged data or ids without an item.
    static std::optional<std::vector<qint64>> idsForDrop(const QMimeData* data, ProjectDocument& document);
    // Whether the items may be moved before, after or inside `target`: a
    // move into one's own subtree is refused, so neither the target nor any
    // group above it may be one of the items. Target -1 (the end of the
    // outline) takes any items but inside.
    static bool acceptsDrop(const Project& project, const std::vector<qint64>& ids, qint64 target,
                            PastePosition position);

    // Names this run of the application; a document's token starts with it.
    static const QString& sessionToken();
    // The document's token for drags and the pasteboard, made on first use
    // (never stored with the file); empty for a document without state.
    static QString documentToken(ProjectDocument& document);
    static bool isThisApplication(const QString& token);
};
