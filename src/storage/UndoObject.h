#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// One undo step: the whole project and its settings as they were before a
// change, kept as their compact archive bytes rather than as objects.
struct UndoObject {
    QByteArray project;
    QByteArray settings;
    // The item the change concerned, selected again after undo.
    std::optional<qint64> changedTaskID;
    // Which state of the document this is; the document compares it with
    // the state it saved to tell whether it is edited.
    quint64 stateID = 0;

    qint64 bytes() const { return project.size() + settings.size(); }
};
