#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class CVDocument;

// The commands on a document's baselines: taking one, choosing which one the
// chart compares with, and deleting the one it shows. Each acts on the
// document it is given, never on whichever window is in front.
class BaselineCommands {
public:
    // Names typed for a baseline are kept below this many characters.
    static constexpr int MaxNameLength = 250;

    // The name the new-baseline sheet offers: "Baseline" and the day (today
    // when none is given) in the user's short date style, with "/" made "."
    // so that the date does not read as a folder; made unique.
    static QString defaultBaselineName(const CVDocument& document, QDate day = QDate());
    // The name a baseline typed as `text` is stored under: the default for a
    // blank text, else the text (without surrounding blanks) made unique by a
    // number in brackets.
    static QString nameForNewBaseline(const QString& text, const CVDocument& document, QDate day = QDate());
    // Why no baseline can be stored for `text` (a name that would leave the
    // package's baseline folder, or is too long), or empty when one can.
    static QString newBaselineNameProblem(const QString& text, const CVDocument& document);
    // Stores a snapshot of the plan as it stands under nameForNewBaseline and
    // posts "PBaselineChange" with that name; the name, or nothing (and why
    // in `error`) when it was refused or could not be stored. The shown
    // baseline stays as it was.
    static std::optional<QString> projectSetBaseline(CVDocument& document, const QString& text,
                                                     QString* error = nullptr);

    // The document's stored baselines, oldest first.
    static QStringList baselines(const CVDocument& document);
    // The name of the baseline the chart compares with, or empty.
    static QString shownBaseline(const CVDocument& document);
    // Shows the stored baseline `name` beside the plan, or none for an empty
    // name, and reloads the chart's rows. Not an undo step; the document is
    // edited. Choosing the shown baseline reads it again; choosing none when
    // none is shown does nothing. False, and the shown baseline kept, when
    // nothing changed or the baseline cannot be read (then why in `error`).
    static bool chooseBaseline(CVDocument& document, const QString& name, QString* error = nullptr);
    // Deletes the baseline the chart compares with (stored under its title)
    // and shows none; false, and nothing changed, when none is shown. When
    // its stored file cannot be removed it stays shown, and why is in `error`.
    static bool projectDeleteActualBaseline(CVDocument& document, QString* error = nullptr);
};
