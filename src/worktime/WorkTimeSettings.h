#pragma once

class CVCalendar;

// What the working-time records need of the project settings.
class WorkTimeSettings {
public:
    virtual ~WorkTimeSettings() = default;

    // The single calendar of the older calendar model that every document's
    // settings keep; null when there is none.
    virtual const CVCalendar* calendar() const = 0;
};
