#include "NDTaskView.h"

#include "TaskProtocolMTG.h"

#include <algorithm>

// Interim: just enough of the box for the layout to build and run until the
// boxes' own grid replaces this file. The height comes from the title alone.

NDTaskView::NDTaskView(const NetworkDiagramSettings& settings)
    : m_settings(settings)
{
}

NDTaskView::~NDTaskView() = default;

void NDTaskView::setTask(TaskProtocolMTG* task, const NDValueContext& context, const NDTextMeasurer& measurer)
{
    m_task = task;
    viewID = task ? std::optional<qint64>(task->uniqueID()) : std::nullopt;
    if (task && drawing)
        buildRows(context, measurer);
}

bool NDTaskView::buildRows(const NDValueContext&, const NDTextMeasurer& measurer)
{
    const double before = m_contentHeight;
    const double title = m_task ? measurer.sizeOfText(m_task->title(), NDFieldFont::regular12,
                                                      width - 2 * leftTextIndent(), true).height()
                                : 0;
    m_contentHeight = std::max(minimumHeight, title + 2 * verticalIndent());
    return before != m_contentHeight;
}

void NDTaskView::removeRows()
{
    m_rowsViews.clear();
}

bool NDTaskView::layoutRows(const NDTextMeasurer&)
{
    return false;
}

bool NDTaskView::refreshValue(LabelNetworkInfoViewLabelType, const NDValueContext& context,
                              const NDTextMeasurer& measurer)
{
    return buildRows(context, measurer);
}
