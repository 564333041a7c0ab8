#pragma once

#include <QString>

class ProjectSettings;
class TaskProtocolMTG;

// The texts beside a chart row's bar: the prefix and the info label on
// the left, the info label on the right, chosen by the document's
// settings. While the completion modifier is held, or the completion
// slider is touched, the right label shows the completion and the left
// ones nothing.
class RowLabels {
public:
    struct Choices {
        quint64 leftLabelPrefix = 0;
        quint64 leftLabelInfo = 0;
        quint64 rightLabelInfo = 0;
    };
    static Choices choices(const ProjectSettings* settings, bool showCompletion);

    // Choices: 0 nothing, 1 title, 2 assignments (nothing for a group),
    // 3 start and 4 end (abbreviated weekday and date, with the time of day
    // when the settings show it), 5 effort, 6 duration, 7 completion,
    // 8 cost; any other nothing.
    static QString labelText(quint64 choice, const TaskProtocolMTG& item, const ProjectSettings* settings);
    // Prefixes: 1 outline number, 2 row number, 3 id; any other nothing.
    static QString prefixText(quint64 choice, const TaskProtocolMTG& item);
    // The abbreviated weekday and the date of a time point.
    static QString dateText(double date, bool timeOfDay);
};
