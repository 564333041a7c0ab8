#pragma once

#include "SpanBreakdown.h"

#include <QFrame>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class CVDocument;
class CVTextField;
class QLabel;

// A small editor for one span of working time (a duration, an effort or a
// lag): the span split into years, months, weeks, days and hours by the
// plan's unit lengths, one field per count. Each typed count is put back
// together at once and handed to the opener's setter; there is no confirm
// step. A popup: an outside click or Escape closes it.
class DurationEffortSettingsViewController : public QFrame {
    Q_OBJECT
public:
    using Setter = std::function<void(double seconds)>;
    using Reload = std::function<void()>;

    explicit DurationEffortSettingsViewController(QWidget* parent = nullptr);

    // The opener's inputs, set before the popover is shown. The setter
    // should look its object up by id: the plan may have been replaced
    // (undo) while the popover was open.
    void setDocument(CVDocument* document) { m_document = document; }
    CVDocument* document() const { return m_document; }
    void setPropertyForChange(double seconds) { m_propertyForChange = seconds; }
    double propertyForChange() const { return m_propertyForChange; }
    void setCanBeMinus(bool canBeMinus) { m_canBeMinus = canBeMinus; }
    bool canBeMinus() const { return m_canBeMinus; }
    void setSetValue(Setter setter) { m_setValue = std::move(setter); }
    void setReload(Reload reload) { m_reload = std::move(reload); }
    // Posted for the document after each saved count ("TTDuration",
    // "TTEffort", "TTConnectBuffer"); none when empty.
    void setAnnouncement(const QString& name) { m_announcement = name; }

    bool isShowPopOver() const { return m_isShowPopOver; }
    // Opens the popover under `anchor`, split afresh from propertyForChange.
    void showRelativeTo(QWidget* anchor);

    // The span split by the current unit lengths; none before the first split.
    const std::optional<SpanBreakdown>& periodsCount() const { return m_periodsCount; }
    CVTextField* textField(SpanBreakdown::Position position) const { return m_fields[position]; }

    void setupPeriodsCounts();
    void startValue();
    // Takes a typed count: saves the total, splits it again and shows it.
    void takeCount(SpanBreakdown::Position position, int count);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveResoults();
    void post(const QString& name) const;

    CVDocument* m_document = nullptr;
    double m_propertyForChange = 0.0;
    bool m_canBeMinus = false;
    bool m_isShowPopOver = false;
    Setter m_setValue;
    Reload m_reload;
    QString m_announcement;
    std::optional<SpanBreakdown> m_periodsCount;
    std::array<CVTextField*, SpanBreakdown::CountOfPositions> m_fields{};
    std::array<QLabel*, SpanBreakdown::CountOfPositions> m_labels{};
    std::array<QString, SpanBreakdown::CountOfPositions> m_errors;
};
