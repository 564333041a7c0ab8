#pragma once

#include "ChartRowsListener.h"

#include <algorithm>
#include <vector>

// The row organiser tells one listener; the chart canvas and the outline
// both follow its rows, so this passes every call on to each of them.
class RowsListenerFanOut : public ChartRowsListener {
public:
    void add(ChartRowsListener* listener)
    {
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void remove(ChartRowsListener* listener) { std::erase(m_listeners, listener); }

    void rowChanged(int row) override { each([&](ChartRowsListener* l) { l->rowChanged(row); }); }
    void rowLabelsChanged(int row) override { each([&](ChartRowsListener* l) { l->rowLabelsChanged(row); }); }
    void rowsLaidOut() override { each([](ChartRowsListener* l) { l->rowsLaidOut(); }); }
    void selectionChanged() override { each([](ChartRowsListener* l) { l->selectionChanged(); }); }
    void moveRowToVisibleRect(int row) override { each([&](ChartRowsListener* l) { l->moveRowToVisibleRect(row); }); }
    void groupCollapseChanged(qint64 id, bool collapsed) override
    {
        each([&](ChartRowsListener* l) { l->groupCollapseChanged(id, collapsed); });
    }
    void networkCollapseChanged() override { each([](ChartRowsListener* l) { l->networkCollapseChanged(); }); }
    void arrowChanged(qint64 linkID) override { each([&](ChartRowsListener* l) { l->arrowChanged(linkID); }); }
    void arrowsReloaded() override { each([](ChartRowsListener* l) { l->arrowsReloaded(); }); }

private:
    template <typename F>
    void each(F&& call)
    {
        // A listener may leave while being told.
        const std::vector<ChartRowsListener*> listeners = m_listeners;
        for (ChartRowsListener* listener : listeners)
            call(listener);
    }

    std::vector<ChartRowsListener*> m_listeners;
};
