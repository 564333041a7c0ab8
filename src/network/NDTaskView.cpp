/*
 * Turns one plan item into the rows of labelled values in a network diagram box, and works out
 * where each field stands and how tall the box is. An item enters through setTask: buildRows makes
 * cells from the row definitions, then layoutRows places them across and after that down. Later
 * edits arrive as changed keys, which either rewrite the affected values or rebuild the rows, and
 * the caller learns whether the height changed. NDTaskViewValue makes the texts, and NDSharedTexts
 * can keep some of them for reuse between boxes. The remaining methods derive colours, the
 * outline, connection lines and scroll offsets from that state.
 */
#include "NDTaskView.h"

#include "DateFormatter.h"
#include "PastedTitles.h"
#include "DateHelper.h"
#include "Group.h"
#include "KindTexts.h"
#include "NetworkDiagramConnect.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

namespace {

using Type = LabelNetworkInfoViewLabelType;

// The box's trailing edge stays at least this far right of a row's last value.
constexpr double trailingIndent = 34;
// The first value of the first row (the id) is at most this wide.
constexpr double firstRowValueMaxWidth = 50;

// Only a title's value wraps and can be edited; its label, like the other fields, stays on one
// line and is read-only. The frame is left for the layout to fill in.
NDField makeField(Type type, bool isValue, bool firstRow, const QString& text)
{
    NDField field;
    field.type = type;
    field.isValue = isValue;
    field.wraps = isValue && type == Type::title;
    field.allowEditing = field.wraps;
    field.font = firstRow ? NDFieldFont::regular12 : NDFieldFont::light10;
    field.text = text;
    return field;
}

} // namespace

NDTaskView::NDTaskView(const NetworkDiagramSettings& settings)
    : m_settings(settings)
{
}

NDTaskView::~NDTaskView() = default;

// Rebuilds the grid whatever it held before. A null task removes the rows but leaves the content
// height as it was, whereas clearGrid also puts that back to the minimum.
void NDTaskView::setTask(TaskProtocolMTG* task, const NDValueContext& context, const NDTextMeasurer& measurer,
                         NDSharedTexts* shared)
{
    m_task = task;
    if (!task) {
        removeRows();
        return;
    }
    keepGridFor(task);
    buildRows(context, measurer, shared);
}

// Points the view at a task without touching its rows, so on its own it suits a task for which
// hasGridFor has just answered true. The cast to NDGroup relies on kind() being group only for
// NDGroup objects.
void NDTaskView::keepGridFor(TaskProtocolMTG* task)
{
    m_task = task;
    viewID = task->uniqueID();
    if (kind() == Kind::group && drawing) {
        const Group* group = task->asGroup();
        static_cast<NDGroup*>(this)->isCollapsed = group ? std::optional<bool>(group->collapsedInUIND()) : std::nullopt;
    }
}

// Clears what belongs to a place in the diagram and leaves the task, rows and height alone, so
// hasGridFor can still find a grid to keep. Setting drawing to true matters for that, as both
// hasGridFor and buildRows give up while it is false.
void NDTaskView::resetPlacement()
{
    focus = false;
    drawing = true;
    selected = false;
    column = -1;
    row = -1;
    frame = QRectF();
    fromConnections.clear();
    toConnections.clear();
    if (kind() == Kind::group)
        static_cast<NDGroup*>(this)->isCollapsed.reset();
}

void NDTaskView::clearGrid()
{
    m_task = nullptr;
    removeRows();
    m_contentHeight = minimumHeight;
}

// Any rule added to buildRows about which cells exist, or in which face, must be mirrored here, or
// a stale grid would be kept or a good one thrown away. Texts and faces are compared, not frames.
bool NDTaskView::hasGridFor(const TaskProtocolMTG& task, const NDValueContext& context, NDSharedTexts& shared) const
{
    // The flag tells a grid that was built and came out with no rows, which may still match, from
    // one that was removed.
    if (!m_gridBuilt || !drawing)
        return false;
    // Walks the definitions as `buildRows` does, comparing instead of making.
    const NDRowList& definitions = attributes();
    // Counts the kept rows matched so far. It falls behind i when a definition row yields no
    // cells, because buildRows stores no row for it.
    std::size_t built = 0;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const NDRow* row = built < m_rowsViews.size() ? &m_rowsViews[built] : nullptr;
        // Chosen by the definition index, not the kept row's: if definition row 0 is empty, kept
        // row 0 comes from definition row 1 and must have the light face.
        const NDFieldFont face = i == 0 ? NDFieldFont::regular12 : NDFieldFont::light10;
        std::size_t cells = 0;
        for (const NDCellDefinition& definition : definitions[i]) {
            if (!definition.value)
                continue;
            const QString text = shared.value(definition.type, task, context);
            if (text.isEmpty())
                continue;
            // The task now has a value for which the kept grid has no row or no further cell.
            if (!row || cells == row->size())
                return false;
            const NDCell& cell = (*row)[cells++];
            if (cell.type != definition.type || cell.value.font != face || cell.value.text != text
                || cell.label.has_value() != definition.label
                || (cell.label && cell.label->text != shared.label(definition.type)))
                return false;
        }
        // A kept row with cells left over means that a value has since become empty. A definition
        // row without cells is passed over and uses up no kept row.
        if (cells > 0) {
            if (cells != row->size())
                return false;
            ++built;
        }
    }
    return built == m_rowsViews.size();
}

// Returns whether the box's height changed, not whether the rows did. While drawing is off, the
// old rows stay in place.
bool NDTaskView::buildRows(const NDValueContext& context, const NDTextMeasurer& measurer, NDSharedTexts* shared)
{
    if (!drawing)
        return false;
    removeRows();
    // With no rows to place, the layout brings the height back to the minimum; the grid does not
    // count as built.
    if (!m_task)
        return layoutRows(measurer);
    m_gridBuilt = true;
    const NDRowList& definitions = attributes();
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        // The face follows the settings row, so a first row left empty
        // gives its place, not its face, to the next.
        const bool firstRow = i == 0;
        NDRow row;
        for (const NDCellDefinition& definition : definitions[i]) {
            if (!definition.value)
                continue;
            // With shared texts, a label, duration or effort already made for another box can be
            // reused; without them each text is made anew. Both ways must give the same text,
            // since hasGridFor compares against the shared one.
            const QString text = shared ? shared->value(definition.type, *m_task, context)
                                        : NDTaskViewValue::valueText(definition.type, *m_task, context);
            // An empty value takes its label with it, and the cells after it move up one index,
            // which also changes the cell count that layoutRows groups by.
            if (text.isEmpty())
                continue;
            NDCell cell;
            cell.type = definition.type;
            cell.value = makeField(definition.type, true, firstRow, text);
            if (definition.label)
                cell.label = makeField(definition.type, false, firstRow,
                                       shared ? shared->label(definition.type)
                                              : NDTaskViewValue::labelText(definition.type));
            row.push_back(std::move(cell));
        }
        // Empty rows are never stored; layoutRowsAcross counts on at least one cell per row.
        if (!row.empty())
            m_rowsViews.push_back(std::move(row));
    }
    return layoutRows(measurer);
}

void NDTaskView::removeRows()
{
    m_rowsViews.clear();
    m_gridBuilt = false;
}

// Takes the fixed indents off the box width, splits the rest evenly between the cells and gives a
// third of each share to the label. For a box 300 wide with 2 cells: 300 - 68 - 10 - 20 = 202,
// then 101 per cell, so about 33.7 for the label. A single cell has a fixed label width instead.
double NDTaskView::labelWidth(int cells, double boxWidth)
{
    if (cells <= 1)
        return 60;
    const double n = cells;
    return (boxWidth - 68 - 5 * n - 20 * (n - 1)) / n / 3;
}

bool NDTaskView::layoutRows(const NDTextMeasurer& measurer)
{
    if (!drawing)
        return false;
    const double before = m_contentHeight;
    // From the third row on, a row with as many cells as the row before it
    // shares that row's value right edges; the first two rows stand alone.
    std::size_t first = 0;
    // Closes a group whenever the next row cannot join it. Cell counts 2, 2, 2, 3, 3 give the
    // groups {0}, {1, 2} and {3, 4}: row 1 may not join row 0 despite the equal count, and the
    // last group is placed after the loop.
    for (std::size_t r = 1; r < m_rowsViews.size(); ++r) {
        const bool aligned = r >= 2 && m_rowsViews[r].size() == m_rowsViews[r - 1].size();
        if (!aligned) {
            layoutRowsAcross(first, r - 1, measurer);
            first = r;
        }
    }
    if (!m_rowsViews.empty())
        layoutRowsAcross(first, m_rowsViews.size() - 1, measurer);
    // Must follow the pass across, because a wrapped title's height depends on the width it was
    // given there.
    layoutRowsDown(measurer);
    return m_contentHeight != before;
}

// Places the cells of rows first..last (all with the same number of cells)
// across the box: labels at their fixed width, values as wide as their text
// where it fits, the values of one cell index sharing their right edge. A
// value that does not fit before the trailing indent is narrowed (a title
// then wraps, others are cut).
void NDTaskView::layoutRowsAcross(std::size_t first, std::size_t last, const NDTextMeasurer& measurer)
{
    // The rows of a group have equal cell counts, so the first row's count serves as the index
    // limit for them all.
    const std::size_t n = m_rowsViews[first].size();
    const double labelW = labelWidth(static_cast<int>(n));
    // What stands between a value's left edge and the left edge of the box
    // (first cell) or the previous value's right edge.
    const auto gapBefore = [&](const NDCell& cell, std::size_t j) {
        const double label = cell.label ? labelW + labelValueIndent : 0;
        if (j == 0)
            return leftTextIndent() + label;
        return (cell.label ? valueLabelIndent : valueValueIndent) + label;
    };
    // The right edges the values may reach, leaving every later value room.
    std::vector<double> bound(n);
    bound[n - 1] = width - trailingIndent;
    // Works from right to left: a value must end early enough for the next cell's gap and label to
    // fit in every row of the group. If value 1 may reach 266 and its widest gap is 100, value 0
    // must end by 166.
    for (std::size_t j = n - 1; j > 0; --j) {
        bound[j - 1] = std::numeric_limits<double>::max();
        for (std::size_t r = first; r <= last; ++r)
            bound[j - 1] = std::min(bound[j - 1], bound[j] - gapBefore(m_rowsViews[r][j], j));
    }
    double previousRight = 0;
    for (std::size_t j = 0; j < n; ++j) {
        double natural = std::numeric_limits<double>::lowest();
        double leftmost = std::numeric_limits<double>::lowest();
        for (std::size_t r = first; r <= last; ++r) {
            NDCell& cell = m_rowsViews[r][j];
            // Lefts can differ within a column, since a row without a label there has a smaller
            // gap; only the right edges are shared.
            const double left = (j == 0 ? 0 : previousRight) + gapBefore(cell, j);
            // A title that overflows its room reaches the bound whatever its
            // exact width: asked first, so the title is shaped only once.
            if (cell.value.wraps && !(r == 0 && j == 0) && bound[j] > left
                && measurer.overflows(cell.value.text, cell.value.font, bound[j] - left)) {
                cell.value.frame = QRectF(left, 0, 0, 0); // its height follows from the wrap
                natural = std::max(natural, bound[j]);
                leftmost = std::max(leftmost, left);
                continue;
            }
            // Measured on one line without a width limit, to learn how much room the text would
            // like.
            const QSizeF size = measurer.sizeOfText(cell.value.text, cell.value.font, 0, false);
            double textWidth = size.width();
            if (r == 0 && j == 0)
                textWidth = std::min(textWidth, firstRowValueMaxWidth);
            // The one-line height stays; a title's is worked out once its width is known.
            cell.value.frame = QRectF(left, 0, 0, size.height());
            natural = std::max(natural, left + textWidth);
            leftmost = std::max(leftmost, left);
        }
        // The column ends at its widest text, but not beyond its bound, and never left of a
        // value's own start, so no width turns negative. With lefts 100 and 120 and a natural edge
        // of 180, a bound of 150 gives 150, while a bound of 110 gives 120.
        const double right = std::max(std::min(natural, bound[j]), leftmost);
        for (std::size_t r = first; r <= last; ++r) {
            NDCell& cell = m_rowsViews[r][j];
            // Moves only the right edge, so shorter values are stretched and longer ones narrowed
            // while each left stays put.
            cell.value.frame.setRight(right);
            if (cell.label) {
                const double labelHeight = measurer.sizeOfText(cell.label->text, cell.label->font, labelW, false).height();
                // Hung off the value's left edge, so that edge must be final here; layoutRowsDown
                // sets the top later.
                cell.label->frame = QRectF(cell.value.frame.left() - labelValueIndent - labelW, 0, labelW, labelHeight);
            }
        }
        previousRight = right;
    }
}

// Places the rows down the box and sets the box's height: each row 8 points
// below the reference field of the row above, the box ending `verticalIndent`
// below its last row and at least `minimumHeight` tall. The last row's
// values reach down to that bottom, as the box's height is pinned to them.
void NDTaskView::layoutRowsDown(const NDTextMeasurer& measurer)
{
    // Start of the first row; later rows take their top from the row above.
    double top = verticalIndent() - 5;
    for (std::size_t r = 0; r < m_rowsViews.size(); ++r) {
        if (r > 0) {
            if (const NDField* reference = rowReferenceField(m_rowsViews[r - 1]))
                top = reference->frame.bottom() + heightIndent;
        }
        for (NDCell& cell : m_rowsViews[r]) {
            NDField& value = cell.value;
            value.frame.moveTop(top);
            // The height from the pass across is replaced, as only now is the title's final width
            // used for wrapping.
            if (value.wraps)
                value.frame.setHeight(measurer.sizeOfText(value.text, value.font, value.frame.width(), true).height());
            if (cell.label)
                cell.label->frame.moveTop(top);
        }
    }
    // The tallest value of the last row decides the bottom, whichever cell it is in.
    double bottom = 0;
    if (!m_rowsViews.empty()) {
        for (const NDCell& cell : m_rowsViews.back())
            bottom = std::max(bottom, cell.value.frame.bottom() + verticalIndent());
    }
    // Taken before the last row is stretched. With an indent of 10 and a lowest value ending at
    // 70, the box is 80 tall; if the minimum is 100, it is 100 and the last values reach down to
    // 90. The stretch does not build up, because each layout sets the value heights afresh.
    m_contentHeight = std::max(minimumHeight, bottom);
    if (!m_rowsViews.empty()) {
        for (NDCell& cell : m_rowsViews.back())
            cell.value.frame.setBottom(m_contentHeight - verticalIndent());
    }
}

// Rewrites texts in the existing cells and never adds or removes one; that takes buildRows. The
// result is true only if the height changed, so a new text of the same height still returns false.
bool NDTaskView::refreshValue(LabelNetworkInfoViewLabelType type, const NDValueContext& context,
                              const NDTextMeasurer& measurer)
{
    if (!drawing || !m_task)
        return false;
    // A type may be shown in more than one field: each copy takes the text.
    std::optional<QString> text;
    bool changed = false;
    for (NDRow& row : m_rowsViews) {
        for (NDCell& cell : row) {
            if (cell.value.type != type)
                continue;
            if (!text)
                text = NDTaskViewValue::valueText(type, *m_task, context);
            if (*text != cell.value.text) {
                cell.value.text = *text;
                changed = true;
            }
        }
    }
    // Even a change in one value needs the whole layout, since it can move its column's right edge
    // and the rows below.
    return changed && layoutRows(measurer);
}

// Picks the field below which the next row starts. A title replaces any field before it, but a
// later field at least as tall replaces the title: heights 15, title 12, 10 give the title, while
// 15, title 12, 15 give the last field.
const NDField* NDTaskView::rowReferenceField(const NDRow& row) const
{
    const NDField* current = nullptr;
    for (const NDCell& cell : row) {
        const NDField& value = cell.value;
        if (value.type == Type::title || !current || value.frame.height() >= current->frame.height())
            current = &value;
    }
    return current;
}

// Returns the first match in row order, or null if the type is not shown. The pointer leads into
// the rows, so it is void once they are rebuilt or removed.
const NDField* NDTaskView::valueField(LabelNetworkInfoViewLabelType type) const
{
    for (const NDRow& row : m_rowsViews) {
        for (const NDCell& cell : row) {
            if (cell.value.type == type)
                return &cell.value;
        }
    }
    return nullptr;
}

// Maps a changed item property to the values that depend on it; one change can touch several, as
// effort does. The strings must match the notified keys letter for letter, "complited" included.
// An unknown key gives an empty list, so nothing is refreshed.
std::vector<LabelNetworkInfoViewLabelType> NDTaskView::typesForItemKey(const QString& key)
{
    if (key == QLatin1String("title"))
        return {Type::title};
    if (key == QLatin1String("resourcesName"))
        return {Type::resourceNames};
    if (key == QLatin1String("duration"))
        return {Type::duration, Type::effort};
    if (key == QLatin1String("effort"))
        return {Type::duration, Type::effort, Type::completed};
    if (key == QLatin1String("complited") || key == QLatin1String("effortDone"))
        return {Type::effort, Type::completed};
    if (key == QLatin1String("startDate") || key == QLatin1String("endDate"))
        return {Type::startDate, Type::endDate};
    return {};
}

std::vector<LabelNetworkInfoViewLabelType> NDTaskView::typesForSettingsKey(const QString& key)
{
    if (key == QLatin1String("durationFormat") || key == QLatin1String("effortUnitConversions"))
        return {Type::duration, Type::effort};
    if (key == QLatin1String("timeOfDay"))
        return {Type::startDate, Type::endDate};
    return {};
}

bool NDTaskView::itemKeyChanged(const QString& key, const NDValueContext& context, const NDTextMeasurer& measurer)
{
    // Only the resources can bring a row in or take one out.
    if (key == QLatin1String("resources"))
        return buildRows(context, measurer);
    // Compared once over all refreshed types, so two changes that cancel out report no change of
    // height.
    const double before = m_contentHeight;
    for (Type type : typesForItemKey(key))
        refreshValue(type, context, measurer);
    return m_contentHeight != before;
}

bool NDTaskView::settingsKeyChanged(const QString& key, const NDValueContext& context, const NDTextMeasurer& measurer)
{
    const double before = m_contentHeight;
    for (Type type : typesForSettingsKey(key))
        refreshValue(type, context, measurer);
    return m_contentHeight != before;
}

bool NDTaskView::shouldChangeText(std::optional<LabelNetworkInfoViewLabelType> fieldType, const QString& current,
                                  int rangeStart, int rangeLength, const QString& replacement)
{
    // Rejects a range outside the current text. The sum is made in qsizetype so that two large int
    // values cannot overflow.
    if (rangeStart < 0 || rangeLength < 0 || qsizetype(rangeStart) + rangeLength > current.size())
        return false;
    // Deleting is allowed even when the title is still over the limit afterwards, so an overlong
    // title can be shortened step by step. Fields other than the title have no limit.
    if (replacement.isEmpty() || fieldType != Type::title)
        return true;
    // Length after the edit: replacing 3 characters of a 10-character title with 5 gives 10 + 5 -
    // 3 = 12.
    return current.size() + replacement.size() - rangeLength <= maximumTitleLength;
}

bool NDTaskView::isCriticalShown() const
{
    const ProjectSettings* settings = m_task ? m_task->projectSettings() : nullptr;
    return settings && settings->criticalPathEnabled() && m_task->isCriticalPath();
}

QString NDTaskView::fillColorName() const
{
    // Focus counts like selection for the fill but has no effect on the border.
    const bool group = kind() == Kind::group;
    if (selected || focus)
        return group ? m_settings.selectGroupBackgroundColor : m_settings.selectBackgroundColor;
    return group ? m_settings.backgroundGroupColor : m_settings.backgroundColor;
}

QString NDTaskView::borderColorName() const
{
    // Comes before selection, so a selected critical box shows its selection only through the
    // fill.
    if (isCriticalShown())
        return QStringLiteral("NDCriticalPath");
    const bool group = kind() == Kind::group;
    if (selected)
        return group ? m_settings.selectGroupBorderColor : m_settings.selectBorderColor;
    return group ? m_settings.borderGroupColor : m_settings.borderColor;
}

std::vector<NetworkDiagramConnect*> NDTaskView::selectionToLines() const
{
    // Copies this box's state onto its lines, overwriting what was there; a line held by two boxes
    // shows the state of whichever was called last.
    std::vector<NetworkDiagramConnect*> touched;
    for (const auto* lines : {&fromConnections, &toConnections}) {
        for (NetworkDiagramConnect* line : *lines) {
            line->selected = selected;
            touched.push_back(line);
        }
    }
    return touched;
}

std::vector<NetworkDiagramConnect*> NDTaskView::routeLines()
{
    std::vector<NetworkDiagramConnect*> routed;
    for (const auto* lines : {&fromConnections, &toConnections}) {
        for (NetworkDiagramConnect* line : *lines) {
            // Hidden lines are neither rebuilt nor returned, so their paths stay as they were.
            if (!line->isShown())
                continue;
            line->buildPath();
            routed.push_back(line);
        }
    }
    return routed;
}

// Scrolls an axis only when the frame lies wholly outside the view on it, leaving a margin of 10.
// With 0 to 100 visible, a frame from 150 to 180 gives 180 - 100 + 10 = 90, one from -50 to -20
// gives -60, and one from 90 to 130 leaves the offset at 0. The result is not limited to the
// content.
QPointF NDTaskView::scrollOffsetToShow(const QRectF& frame, const QRectF& visible)
{
    const auto along = [](double frameMin, double frameMax, double visibleMin, double visibleMax, double visibleSize) {
        if (frameMin > visibleMax)
            return frameMax - visibleSize + 10;
        if (frameMax < visibleMin)
            return frameMin - 10;
        return visibleMin;
    };
    return {along(frame.left(), frame.right(), visible.left(), visible.right(), visible.width()),
            along(frame.top(), frame.bottom(), visible.top(), visible.bottom(), visible.height())};
}

std::vector<QPointF> NDTaskView::outline() const
{
    // Until a frame has been set, the fixed width and the laid-out height stand in for it.
    const double w = frame.width() > 0 ? frame.width() : width;
    const double h = frame.height() > 0 ? frame.height() : m_contentHeight;
    const double inset = shapeIndent();
    switch (kind()) {
    case Kind::milestone:
        // A hexagon with its side tips one point inside the box. For w = 100, h = 40 and an inset
        // of 10, it runs (1, 20), (10, 0), (90, 0), (99, 20), (90, 40), (10, 40).
        return {{1, h / 2}, {inset, 0}, {w - inset, 0}, {w - 1, h / 2}, {w - inset, h}, {inset, h}};
    case Kind::group:
        // The top edge stands `inset` right of the bottom edge.
        return {{0, h}, {inset, 0}, {w, 0}, {w - inset, h}};
    case Kind::task:
        break;
    }
    return {};
}

QRectF NDGroup::collapseButtonFrame() const
{
    constexpr double side = 15;
    // In the box's own coordinates, measured from the trailing edge: in a box 300 wide the button
    // spans x from 269 to 284.
    return QRectF(width - 16 - side, 7, side, side);
}

const QString& NDSharedTexts::label(std::optional<LabelNetworkInfoViewLabelType> type)
{
    // The raw type value is the array index, and no type shares the slot of the id. A label is
    // made on first request and kept from then on.
    std::optional<QString>& kept = m_labels[std::size_t(type.value_or(Type::id))];
    if (!kept)
        kept = NDTaskViewValue::labelText(type);
    return *kept;
}

QString NDSharedTexts::value(std::optional<LabelNetworkInfoViewLabelType> type, const TaskProtocolMTG& item,
                             const NDValueContext& context)
{
    const Type shown = type.value_or(Type::id);
    if (shown != Type::duration && shown != Type::effort)
        return NDTaskViewValue::valueText(type, item, context);
    const ProjectSettings* settings = item.projectSettings();
    // An empty text makes buildRows leave the cell out.
    if (!settings)
        return QString();
    // Span texts hold for one settings object only, so both maps are emptied when an item brings
    // another. A change inside the same object is not noticed here, so its settings must stay
    // unchanged while these texts are in use.
    if (settings != m_settings) {
        m_settings = settings;
        m_spans[0].clear();
        m_spans[1].clear();
    }
    const bool effort = shown == Type::effort;
    const double seconds = effort ? item.effort() : item.duration();
    auto& spans = m_spans[effort ? 1 : 0];
    // Keyed by bit pattern, so only exactly equal spans share a text, and even a NaN finds its own
    // entry again.
    const quint64 bits = std::bit_cast<quint64>(seconds);
    auto found = spans.find(bits);
    if (found == spans.end())
        found = spans.emplace(bits, NDTaskViewValue::valueText(type, item, context)).first;
    return found->second;
}

QString NDTaskViewValue::labelText(std::optional<LabelNetworkInfoViewLabelType> type)
{
    switch (type.value_or(Type::id)) {
    case Type::id:
        // The id leaves the switch to reach the final return, which also serves a type without a
        // value.
        break;
    case Type::title:
        return QCoreApplication::translate("NDTaskViewValue", "Title");
    case Type::startDate:
        return QCoreApplication::translate("NDTaskViewValue", "Start Date");
    case Type::endDate:
        return QCoreApplication::translate("NDTaskViewValue", "End Date");
    case Type::duration:
        return QCoreApplication::translate("NDTaskViewValue", "Duration");
    case Type::effort:
        return QCoreApplication::translate("NDTaskViewValue", "Effort");
    case Type::resourceNames:
        return QCoreApplication::translate("NDTaskViewValue", "Resources");
    case Type::completed:
        return QCoreApplication::translate("NDTaskViewValue", "Completed");
    }
    return QCoreApplication::translate("NDTaskViewValue", "ID");
}

QString NDTaskViewValue::valueText(std::optional<LabelNetworkInfoViewLabelType> type, const TaskProtocolMTG& item,
                                   const NDValueContext& context)
{
    switch (type.value_or(Type::id)) {
    case Type::id:
        break;
    case Type::title:
        return shownTitle(item.title());
    case Type::startDate: {
        const std::optional<double> date = item.startDate();
        // A missing date becomes an empty text, which keeps the cell out of the grid.
        return date ? dateText(*date, item, context) : QString();
    }
    case Type::endDate: {
        const std::optional<double> date = item.endDate();
        return date ? dateText(*date, item, context) : QString();
    }
    case Type::duration:
        return byKind(item, [](const auto& kind) { return kind.durationStringValue(); });
    case Type::effort:
        return byKind(item, [](const auto& kind) { return kind.effortStringValue(); });
    case Type::resourceNames:
        return resourceNames(item);
    case Type::completed:
        return byKind(item, [](const auto& kind) { return kind.complitedStringValue(); });
    }
    return QString::number(item.uniqueID());
}

QString NDTaskViewValue::shownTitle(const QString& title)
{
    if (title.size() <= NDTaskView::maximumTitleLength)
        return title;
    // The ellipsis is added after the cut, so the shown text can be one character longer than the
    // limit.
    return PastedTitles::cut(title, NDTaskView::maximumTitleLength) + QChar(0x2026);
}

QString NDTaskViewValue::resourceNames(const TaskProtocolMTG& item)
{
    const Project* project = item.project();
    if (!project)
        return QString();
    const std::map<qint64, double> assigned = item.resources();
    if (assigned.empty())
        return QString();
    // Items hold few resources: their places in the display order are
    // looked up one by one; one missing from that order goes last, by id.
    const std::vector<qint64>& order = project->resourcesOrder();
    std::vector<std::pair<std::size_t, qint64>> ranked;
    ranked.reserve(assigned.size());
    // Only the ids matter here; the assigned amounts are not shown.
    for (const auto& [id, amount] : assigned) {
        const auto found = std::find(order.begin(), order.end(), id);
        // An id that is not found gets the order's size as its rank. With the order 7, 3, 9 and 3,
        // 5, 7 assigned, the ranks are 1, 3 and 0, so the names come out as 7, 3, 5.
        ranked.emplace_back(std::size_t(found - order.begin()), id);
    }
    std::sort(ranked.begin(), ranked.end());
    QStringList titles;
    for (const auto& [rank, id] : ranked) {
        const ResourcesProtocolGSME* resource = project->resourceFromID(id);
        // An unknown or untitled resource is skipped, so no stray separators appear; if none is
        // left, the result is empty and the cell goes.
        if (resource && !resource->resourceTitle().isEmpty())
            titles.append(resource->resourceTitle());
    }
    return titles.join(QStringLiteral("; "));
}

QString NDTaskViewValue::dateText(double date, const TaskProtocolMTG& item, const NDValueContext& context)
{
    // With both functions given, the locale's text is not needed and the cache stays untouched.
    if (context.weekDayName && context.formatDate)
        return context.weekDayName(date) + QLatin1Char(' ') + context.formatDate(date);
    const ProjectSettings* settings = item.projectSettings();
    const bool withTime = settings && settings->timeOfDay();
    const QString& plain = localeDateText(date, withTime);
    if (!context.weekDayName && !context.formatDate)
        return plain;
    // One of the two given: the other is the locale's part of the text.
    const qsizetype blank = plain.indexOf(QLatin1Char(' '));
    // The kept text is the short day name, a blank and the date, so splitting at the first blank
    // gives the two halves.
    const QString weekDay = context.weekDayName ? context.weekDayName(date) : plain.left(blank);
    const QString formatted = context.formatDate ? context.formatDate(date) : plain.mid(blank + 1);
    return weekDay + QLatin1Char(' ') + formatted;
}

// Writing a date takes about a microsecond and the items of a plan share
// few dates: the texts are kept by date, for one configuration of the date
// helper (locale and time zone) and with or without the time of day.
const QString& NDTaskViewValue::localeDateText(double date, bool withTime)
{
    struct Texts {
        quint64 configuration = 0;
        std::unordered_map<double, QString> byDate[2];
    };
    static Texts texts;
    // Bounded: a plan shows two dates an item.
    constexpr std::size_t limit = 1 << 16;
    std::unordered_map<double, QString>& kept = texts.byDate[withTime ? 1 : 0];
    // A new configuration makes both maps stale, while reaching the limit empties only the one
    // asked for. The returned reference points into the map, so it must be used or copied before a
    // later call can clear it.
    if (texts.configuration != DateHelper::configurationCount() || kept.size() >= limit) {
        if (texts.configuration != DateHelper::configurationCount()) {
            texts.byDate[0].clear();
            texts.byDate[1].clear();
        }
        kept.clear();
        texts.configuration = DateHelper::configurationCount();
    }
    auto found = kept.find(date);
    if (found != kept.end())
        return found->second;
    // The document's date style.
    const DateFormatter formatter(withTime);
    const QString text =
        DateHelper::locale().dayName(DateHelper::localDate(date).dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ')
        + formatter.stringFromDate(date);
    return kept.emplace(date, text).first->second;
}
