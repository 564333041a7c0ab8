#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class DocumentIdentity;

// What the views are told once a change of a document's plan is over: the
// chart's rows reload once, then what follows, in the order it was added
// (the selection, the resource band, the scroll, the change's own
// announcements). Commands, undo, redo and a revert all end with one.
class ViewsReload {
public:
    explicit ViewsReload(const DocumentIdentity* document)
        : m_document(document)
    {
    }

    // "SelectTask": the ids to select, nothing for none.
    ViewsReload& select(const QVariant& ids = QVariant());
    // "ReloadAllResourceView".
    ViewsReload& reloadResources();
    // "MoveRowToVisibleRect": an id or a list of them (the last is shown);
    // nothing scrolls nowhere.
    ViewsReload& scrollTo(const QVariant& ids = QVariant());
    ViewsReload& announce(const QString& name, const QVariant& object = QVariant());

    // "ReloadAllRowsInGantView", then the rest in order.
    void post() const;
    const std::vector<std::pair<QString, QVariant>>& followUps() const { return m_followUps; }

private:
    const DocumentIdentity* m_document;
    std::vector<std::pair<QString, QVariant>> m_followUps;
};
