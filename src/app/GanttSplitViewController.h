#pragma once

#include "GanttCommandReceiver.h"
#include "ProjectViews.h"
#include "RowsListenerFanOut.h"

#include <QByteArray>
#include <QImage>
#include <QSplitter>

class CVDocument;
class GantView;
class GantaTableModel;
class OutlineViewHideableOutline;
class QScrollBar;
class ResourceScrollView;
class RowOrganaizer;
class ShownNotificationHandlers;

// The outline beside the Gantt chart of one document. Both show the rows of
// the chart's one row organiser, row for row at the same height and under
// headers of the same height; they scroll vertically together (the chart's
// scroll bar is the one shown), share the document's selection and each
// other's collapsed groups. The views and the command receiver answer the
// bus exactly while this split is on screen; the plan asks them directly
// for what its announcements do not carry (the document's views).
class GanttSplitViewController : public QSplitter, private ProjectViews {
    Q_OBJECT

public:
    explicit GanttSplitViewController(CVDocument* document, QWidget* parent = nullptr);
    ~GanttSplitViewController() override;

    CVDocument* document() const { return m_document; }
    GanttCommandReceiver& receiver() { return m_receiver; }
    GantView* chart() const { return m_chart; }
    OutlineViewHideableOutline* outline() const { return m_outline; }
    // The resource usage band under the chart's time scale, and the filler
    // beside it under the outline's header.
    ResourceScrollView* resourceBand() const { return m_band; }
    QWidget* bandFiller() const { return m_filler; }
    GantaTableModel* outlineModel() const { return m_model; }
    RowOrganaizer& rows() const;

    // The chart as it stands in view, header included, painted by the
    // chart's own painter; a null image while the chart has no size.
    QImage chartImage() const;
    // That image as the package's preview (JPEG bytes), empty when there is
    // nothing to paint.
    QByteArray previewJpeg();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- ProjectViews.
    // The outline shows the row organiser's rows, which the reload after
    // every edit rebuilds: there is no other tree to keep.
    void refreshTreeTasks() override {}
    void insertTaskToTree(qint64, qint64, qint64) override {}
    void reDrawAllRow() override;
    void deselectLastSelectedRow() override;
    void drawRows() override;
    void reloadData() override;
    void moveButtonState() override {}
    std::optional<QPointF> chartScrollOffset() const override;

    // The outline's scroll value is the chart's plus the band's height: the
    // chart scrolls up to minus that height to show its rows below the band.
    void chartScrolled();
    void outlineScrolled();
    void setBandHeight(int height);
    void placeBand();
    void stretchOutlineRange();
    void placeAtStart();
    void showSelection();

    CVDocument* m_document;
    GanttCommandReceiver m_receiver;
    RowsListenerFanOut m_rowListeners;
    GantView* m_chart = nullptr;
    GantaTableModel* m_model = nullptr;
    OutlineViewHideableOutline* m_outline = nullptr;
    ResourceScrollView* m_band = nullptr;
    QWidget* m_filler = nullptr;
    // The receiver, the chart and the band answer the bus while this split is shown.
    ShownNotificationHandlers* m_shown = nullptr;
    int m_bandHeight = 0;
    bool m_stretching = false;
    bool m_placed = false;
};
