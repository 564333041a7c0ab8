// The project inspector's edits: each looks its document's model up, makes
// one undo step only when something changes, and announces itself.
#include "ProjectInspectorController.h"

#include "CBComboBox.h"
#include "CVDocument.h"
#include "Currency.h"
#include "EditStep.h"
#include "FieldReading.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "TitleRules.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

// The step object is built before `edit` runs and lives until the method returns, so the whole
// edit falls within it. An empty name makes a step without an announcement, as for the time of day
// and the units.
void ProjectInspectorController::settingsStep(const QString& name, const std::function<void()>& edit)
{
    EditStep step(m_document, -1);
    edit();
    if (!name.isEmpty())
        step.then().announce(name);
}

// The title now held is the package's file name once the plan is saved, else the plan's own title.
// completeBaseName cuts at the last dot only, so a package called "Phase 1.2" plus its extension
// reads as "Phase 1.2". A refused title announces nothing; an unchanged one is still announced.
void ProjectInspectorController::changeTitle(const QString& title)
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    const QString extension = CVDocument::mainExtension();
    const QString path = m_document->fileURL();
    const bool saved = !path.isEmpty();
    const QString current = saved ? QFileInfo(path).completeBaseName() : project->title();
    QString error;
    if (title != current) {
        // The title rules come first, so a refused title never reaches the disk or the document.
        if (const std::optional<QString> refused = TitleRules::projectTitleError(title, extension)) {
            error = *refused;
        } else if (saved) {
            // The package moves first; the document follows only when it did.
            const TitleRules::RenameResult renamed = TitleRules::renamePackage(path, title, extension);
            if (renamed.renamed)
                m_document->setFileURL(renamed.path);
            else
                error = renamed.error;
        } else {
            m_document->setDisplayName(title);
        }
    }
    // Runs with an empty text too, so that an accepted title replaces the message of an earlier
    // refusal.
    showError(m_labelTitleError, error);
    // After a refusal this puts the plan's own title back in place of the typed one.
    setTitleProject(project->title());
    if (!error.isEmpty())
        return;
    post(QStringLiteral("PTTitle"));
    post(Notifications::DocumentStateChanged);
}

// 0 means forward and every other number backward.
void ProjectInspectorController::changeDirection(int direction)
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    // Even the direction the plan has re-dates it: a way to schedule anew.
    project->direction(direction == 0 ? Direction::Forward : Direction::Backward);
    directionViewsSettings();
    post(QStringLiteral("PTDirection"));
}

// The date the plan already holds stops here, so setting it again neither changes the model nor
// announces anything.
void ProjectInspectorController::changeDate(bool start, double date)
{
    Project* project = m_document ? m_document->project() : nullptr;
    if (!project || (start ? project->startDate() : project->endDate()) == date)
        return;
    start ? project->startDate(date) : project->endDate(date);
    directionViewsSettings();
    post(start ? QStringLiteral("PTStartDate") : QStringLiteral("PTEndDate"));
}

// `row` is an index into sortedKeys(), so the combo box must list the codes in that same order.
// The -1 of an empty selection is turned away.
void ProjectInspectorController::changeCurrency(int row)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || row < 0 || row >= sortedKeys().size())
        return;
    const QString& code = sortedKeys().at(row);
    if (code == settings->currency().ISOcode())
        return;
    // The code is captured by value and the settings are looked up again when the step runs.
    settingsStep(QStringLiteral("PTFormattsCurrency"), [this, code] {
        m_document->projectSettings()->setCurrency(Currency::initWithISOcode(code));
    });
    showTotalCost();
}

void ProjectInspectorController::changeTimeOfDay(bool timeOfDay)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || settings->timeOfDay() == timeOfDay)
        return;
    settingsStep(QString(), [this, timeOfDay] { m_document->projectSettings()->setTimeOfDay(timeOfDay); });
    setDateElements(timeOfDay);
}

// A refresh that sets the segments must not come back as an edit, hence the m_refreshing test.
void ProjectInspectorController::changeUnit(int unitCode, bool shown)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || m_refreshing)
        return;
    // Both formats must already agree before the edit is skipped. With a unit shown for durations
    // but hidden for efforts, asking to show it still makes a step and brings the two in line. A
    // unit missing from a map counts as hidden.
    if (settings->durationFormat().value(unitCode, false) == shown
        && settings->effortFormat().value(unitCode, false) == shown)
        return;
    settingsStep(QString(), [this, unitCode, shown] {
        m_document->projectSettings()->setDurationAndEffortFormat(unitCode, shown);
    });
}

// The field edits one number, but the settings hold a map of conversions, so the new map is worked
// out from the current one and compared whole. Equal maps make no undo step.
void ProjectInspectorController::commitHoursPerDay()
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    const InspectorFields::Reading<double> hours = InspectorFields::readHoursPerDay(m_textFieldECDay->text());
    showError(m_labelHoursError, hours.error);
    // Read afresh: the settings may have changed (an undo) since the field
    // was filled.
    const QMap<int, double> current = settings->effortUnitConversions();
    if (hours.ok()) {
        const QMap<int, double> wanted = InspectorFields::conversionsForHoursPerDay(current, *hours.value);
        if (wanted != current) {
            settingsStep(QStringLiteral("PTEffortConvension"),
                         [this, wanted] { m_document->projectSettings()->setEffortUnitConversions(wanted); });
        }
    }
    // An unreadable text keeps the stored hours, shown again under the error.
    m_textFieldECDay->setText(InspectorFields::hoursPerDayText(m_document->projectSettings()->effortUnitConversions()));
    m_textFieldECDay->setModified(false);
}
