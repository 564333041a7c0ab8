#pragma once

#include <QStringList>
#include <QWidget>

// The resource side's segmented control (people / materials). Every segment
// keeps the raised look whatever the row or window around it does; one
// segment is selected at a time.
class ResourceSegmentController : public QWidget {
    Q_OBJECT
public:
    explicit ResourceSegmentController(QWidget* parent = nullptr);

    void setSegments(const QStringList& labels);
    QStringList segments() const { return m_labels; }
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    // -1 outside every segment; segments share the width equally.
    int segmentAt(const QPoint& position) const;
    QRectF segmentRect(int segment) const;

    QSize sizeHint() const override;

signals:
    void selectedSegmentChanged(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_labels;
    int m_selected = -1;
};
