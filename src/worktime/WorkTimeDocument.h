#pragma once

#include "DocumentIdentity.h"

class WorkTimeProject;
class WorkTimeSettings;

// What the working-time records need of the document they belong to. The
// document implements it; the project is absent while a new document is
// still building its settings.
class WorkTimeDocument : public DocumentIdentity {
public:
    virtual WorkTimeProject* project() const = 0;
    virtual WorkTimeSettings* projectSettings() const = 0;
};
