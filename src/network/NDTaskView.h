#pragma once

#include "LabelNetworkInfoViewLabelType.h"
#include "NDTextMeasurer.h"
#include "NetworkDiagramSettings.h"
#include "PastedTitles.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class NetworkDiagramConnect;
class NetworkDiagramSettings;
class ProjectSettings;
class TaskProtocolMTG;
struct NDValueContext;

// Texts the boxes of one build share: the translated labels and the written
// durations and efforts, which follow only from the seconds and the
// project's settings. Made for one pass over the boxes and dropped after it,
// so nothing can change under it.
class NDSharedTexts {
public:
    const QString& label(std::optional<LabelNetworkInfoViewLabelType> type);
    // The item's value text, as NDTaskViewValue::valueText writes it.
    QString value(std::optional<LabelNetworkInfoViewLabelType> type, const TaskProtocolMTG& item,
                  const NDValueContext& context);

private:
    std::array<std::optional<QString>, 8> m_labels;
    // By the settings the spans were written with (one project's, as a rule).
    const ProjectSettings* m_settings = nullptr;
    // By the seconds' bits: -0 is not 0 to a formatter.
    std::unordered_map<quint64, QString> m_spans[2]; // durations, efforts
};

// One text of a box grid: a label or a value, its text, its place inside the
// box (box coordinates, y down) and its face.
struct NDField {
    LabelNetworkInfoViewLabelType type = LabelNetworkInfoViewLabelType::id;
    bool isValue = false;
    bool wraps = false;       // the title wraps at any character
    bool allowEditing = false; // the title value: edited in place
    NDFieldFont font = NDFieldFont::light10;
    QString text;
    QRectF frame;
    // The named colour of the text: labels below the first row are set in
    // the detail colour, everything else in the label text colour.
    QString colorName() const
    {
        return isValue || font == NDFieldFont::regular12 ? QStringLiteral("NDLabelText") : QStringLiteral("NDLabelDetail");
    }
};

// A built cell: a value and, when the settings ask for one, its label.
struct NDCell {
    LabelNetworkInfoViewLabelType type = LabelNetworkInfoViewLabelType::id;
    std::optional<NDField> label;
    NDField value;
};
using NDRow = std::vector<NDCell>;

// How values become texts: dates go through the document's date format.
// Given by whoever binds boxes to a document (the canvas), defaulted in tests.
// A missing function falls back to the user's locale as the document's date
// formatter writes it (with the time of day when the item's project settings
// ask for it; the locale's abbreviated week-day name).
struct NDValueContext {
    std::function<QString(double date)> formatDate;
    std::function<QString(double date)> weekDayName; // abbreviated, "E"
};

// The box of one item in the network diagram: a plain record, no widget. The
// layout creates it, places it in a cell and gives it its frame (canvas
// coordinates); the grid is worked out from the settings and measured through
// an NDTextMeasurer; painting and hit tests read it.
class NDTaskView {
public:
    enum class Kind { task, milestone, group };

    virtual ~NDTaskView();

    virtual Kind kind() const = 0;
    // First row `verticalIndent` - 5 below the top; the box ends
    // `verticalIndent` below its last row.
    virtual double verticalIndent() const { return 10; }
    // Inset of the slanted or pointed sides.
    virtual double shapeIndent() const { return 0; }
    // The row definitions of the box's kind, copied from the settings once.
    virtual const NDRowList& attributes() const = 0;

    static constexpr double width = 260;
    static constexpr double minimumHeight = 60;
    static constexpr int maximumTitleLength = PastedTitles::MaxTitleLength;
    double leftTextIndent() const { return kind() == Kind::group ? 38 : 34; }
    static constexpr double labelValueIndent = 5;
    static constexpr double valueLabelIndent = 20;
    static constexpr double valueValueIndent = 5;
    static constexpr double heightIndent = 8;

    // Binding the item takes its id and builds the grid (nothing for a box
    // that is not drawn); a group box reads its diagram collapse flag. A
    // null item drops the grid.
    void setTask(TaskProtocolMTG* task, const NDValueContext& context, const NDTextMeasurer& measurer,
                 NDSharedTexts* shared = nullptr);
    TaskProtocolMTG* task() const { return m_task; }

    // The grid: built from `attributes` and the item, then laid out; the box's
    // height follows (at least `minimumHeight`). Returns true when the height
    // changed.
    bool buildRows(const NDValueContext& context, const NDTextMeasurer& measurer, NDSharedTexts* shared = nullptr);
    void removeRows();
    // Whether the grid is the one `buildRows` would build for the item now:
    // built while shown, the same rows of the same texts and labels. Its
    // layout then stands as long as the measurer's generation does.
    bool hasGridFor(const TaskProtocolMTG& task, const NDValueContext& context, NDSharedTexts& shared) const;
    // Binds the item keeping the grid (after `hasGridFor` said it fits).
    void keepGridFor(TaskProtocolMTG* task);
    // A box of the last build made ready for the next: no place, no
    // selection, no lines, as a new box; item and grid stay until measured.
    void resetPlacement();
    // No item and no grid, as a new box.
    void clearGrid();
    bool layoutRows(const NDTextMeasurer& measurer);
    // Replaces the text of the first value field of the type and lays the grid
    // out again; true when the box's height changed.
    bool refreshValue(LabelNetworkInfoViewLabelType type, const NDValueContext& context,
                      const NDTextMeasurer& measurer);
    // The value field below which the next row is placed.
    const NDField* rowReferenceField(const NDRow& row) const;
    const std::vector<NDRow>& rowsViews() const { return m_rowsViews; }
    // The value field of a type, none when not shown.
    const NDField* valueField(LabelNetworkInfoViewLabelType type) const;
    // The height the grid needs, at least `minimumHeight`.
    double contentHeight() const { return m_contentHeight; }
    // The width of every label of a row of `cells` cells in a box `boxWidth`
    // wide: 60 alone, else a third of each cell's share of the free width.
    static double labelWidth(int cells, double boxWidth = width);

    // An observed item key changed: the texts it shows are refreshed (the
    // resources rebuild the grid). "relations" is the diagram's to handle.
    // True when the box's height changed.
    bool itemKeyChanged(const QString& key, const NDValueContext& context, const NDTextMeasurer& measurer);
    // The same for a key of the project settings.
    bool settingsKeyChanged(const QString& key, const NDValueContext& context, const NDTextMeasurer& measurer);
    // The value types an item key or a settings key refreshes, in order.
    static std::vector<LabelNetworkInfoViewLabelType> typesForItemKey(const QString& key);
    static std::vector<LabelNetworkInfoViewLabelType> typesForSettingsKey(const QString& key);

    // Whether an edit of a field's text is allowed: a range past the end of
    // the current text is refused; a title may hold at most
    // `maximumTitleLength` characters.
    static bool shouldChangeText(std::optional<LabelNetworkInfoViewLabelType> fieldType, const QString& current,
                                 int rangeStart, int rangeLength, const QString& replacement);

    // How the box is drawn: the names of its fill and border colours and the
    // border width. The border is "NDCriticalPath" when the project shows the
    // critical path and the item is on it; `focus` (a link being dragged)
    // fills like a selection and draws the widest border.
    QString fillColorName() const;
    QString borderColorName() const;
    double borderWidth() const { return focus ? 4 : selected ? 3 : 2; }
    bool isCriticalShown() const;

    // After a change of `selected`: every line of the box takes the box's
    // state (a line shared with another box shows the box updated last).
    // Returns the lines touched.
    std::vector<NetworkDiagramConnect*> selectionToLines() const;
    // After a change of the frame: the box's shown lines are routed again.
    std::vector<NetworkDiagramConnect*> routeLines();

    // The content offset that brings `frame` into `visible` on each axis,
    // 10 points clear of the edge; an axis on which the frame is at least
    // partly visible keeps its offset.
    static QPointF scrollOffsetToShow(const QRectF& frame, const QRectF& visible);

    // The outline, in box coordinates: corners of the hexagon or
    // parallelogram; empty for a task (a rounded rectangle of the bounds
    // with `cornerRadius`).
    std::vector<QPointF> outline() const;
    static constexpr double cornerRadius = 1;

    bool focus = false;
    bool drawing = true;
    bool selected = false;
    std::optional<qint64> viewID;
    int column = -1;
    int row = -1;
    QRectF frame; // canvas coordinates

    std::vector<NetworkDiagramConnect*> fromConnections;
    std::vector<NetworkDiagramConnect*> toConnections;

protected:
    explicit NDTaskView(const NetworkDiagramSettings& settings);
    const NetworkDiagramSettings& m_settings;

private:
    void layoutRowsAcross(std::size_t first, std::size_t last, const NDTextMeasurer& measurer);
    void layoutRowsDown(const NDTextMeasurer& measurer);

    TaskProtocolMTG* m_task = nullptr;
    std::vector<NDRow> m_rowsViews;
    double m_contentHeight = minimumHeight;
    // The grid was built from the item while the box was shown.
    bool m_gridBuilt = false;
};

class NDTask : public NDTaskView {
public:
    explicit NDTask(const NetworkDiagramSettings& settings) : NDTaskView(settings) {}
    Kind kind() const override { return Kind::task; }
    const NDRowList& attributes() const override { return m_settings.taskAttributes; }
};

class NDMilestone : public NDTaskView {
public:
    explicit NDMilestone(const NetworkDiagramSettings& settings) : NDTaskView(settings) {}
    Kind kind() const override { return Kind::milestone; }
    double shapeIndent() const override { return 34; }
    const NDRowList& attributes() const override { return m_settings.milestoneAttributes; }
};

class NDGroup : public NDTaskView {
public:
    explicit NDGroup(const NetworkDiagramSettings& settings) : NDTaskView(settings) {}
    Kind kind() const override { return Kind::group; }
    double shapeIndent() const override { return 34; }
    const NDRowList& attributes() const override { return m_settings.groupAttributes; }
    // The collapse button: 15 x 15, 16 from the right edge and 7 from the
    // top (box coordinates).
    QRectF collapseButtonFrame() const;
    // The group's collapsed-in-diagram flag as the box last read it; none
    // before the box is first shown.
    std::optional<bool> isCollapsed;
};

// The texts of box fields. Labels are translated in the context
// "NDTaskViewValue"; a missing type reads as the id.
class NDTaskViewValue {
public:
    static QString labelText(std::optional<LabelNetworkInfoViewLabelType> type);
    static QString valueText(std::optional<LabelNetworkInfoViewLabelType> type, const TaskProtocolMTG& item,
                             const NDValueContext& context);
    // A title longer than the box takes (an imported one) is cut at
    // `NDTaskView::maximumTitleLength` characters and ends with an ellipsis.
    static QString shownTitle(const QString& title);
    // The titles of the item's resources in the project's display order,
    // joined by "; ".
    static QString resourceNames(const TaskProtocolMTG& item);
    // The abbreviated week-day name, a blank and the formatted date.
    static QString dateText(double date, const TaskProtocolMTG& item, const NDValueContext& context);
    // The same in the user's locale: the short date and, `withTime`, the
    // long time of day without its zone, as the document's date formatter
    // writes it. Kept by date for the date helper's configuration.
    static const QString& localeDateText(double date, bool withTime);
};
