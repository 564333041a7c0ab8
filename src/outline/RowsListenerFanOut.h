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
    void remove(ChartRowsListener* listener)
    {
        // While the listeners are being told the list keeps its places: the
        // one that left is passed over and dropped afterwards.
        if (m_telling > 0) {
            std::replace(m_listeners.begin(), m_listeners.end(), listener, static_cast<ChartRowsListener*>(nullptr));
            m_left = true;
            return;
        }
        std::erase(m_listeners, listener);
    }

    void rowChanged(int row) override { each([&](ChartRowsListener* l) { l->rowChanged(row); }); }
    // Passed on whole: a listener that takes many rows together (the
    // canvas's one band) would otherwise hear of them one by one.
    void rowsChanged(const std::vector<int>& rows) override
    {
        each([&](ChartRowsListener* l) { l->rowsChanged(rows); });
    }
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
    void arrowsChanged(const std::vector<qint64>& linkIDs) override
    {
        each([&](ChartRowsListener* l) { l->arrowsChanged(linkIDs); });
    }
    void arrowsReloaded() override { each([](ChartRowsListener* l) { l->arrowsReloaded(); }); }

private:
    // A re-dated plan tells of thousands of rows and arrows: the listeners
    // are told from the list itself, not from a copy made for each call. A
    // listener may leave, or another join, while being told; one that joins
    // hears from the next call on.
    template <typename F>
    void each(F&& call)
    {
        ++m_telling;
        const std::size_t count = m_listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (ChartRowsListener* listener = m_listeners[i])
                call(listener);
        }
        if (--m_telling == 0 && m_left) {
            std::erase(m_listeners, nullptr);
            m_left = false;
        }
    }

    std::vector<ChartRowsListener*> m_listeners;
    int m_telling = 0;
    bool m_left = false;
};
