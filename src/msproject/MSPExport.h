#pragma once

#include "MSPLog.h"
#include "MSPProject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Project;
class ProjectSettings;

// A plan written as an MSPDI file that Microsoft Project and other tools
// read, and that the import reads back to the same plan:
// - the project summary task (UID 0) and a default resource (UID 0) come
//   first; when an item or a resource has the id 0, every UID of its kind
//   and every reference to it is the id plus one; IDs are rows plus one;
// - an item that nothing holds where it stands (no link into it or into a
//   group above it) yet starts later than the plan would place it carries a
//   start-no-earlier-than constraint (finish-no-later-than when the plan is
//   scheduled backward), and a pinned item one that keeps it there;
// - costs are written in hundredths, as the format keeps them;
// - a working interval that ends at the end of the day ends "00:00:00";
// - the project's finish is never before its start;
// - texts longer than the schema allows their elements are cut to that
//   length, with a line in the log saying which, so that the file always
//   validates.
class MSPExport {
public:
    struct Result {
        bool ok = false;
        // Why nothing was written, for the user.
        QString error;
        // What the file holds otherwise than the plan, for the user: values
        // cut or changed to fit the format.
        QStringList notes;
    };

    // The elements of the plan. The project is not changed, though asking
    // its items for their work may fill the engine's caches.
    static MSPProject projectElement(Project& project, const ProjectSettings* settings, MSPLog* log = nullptr);
    // The file's bytes, with the exporter's comment at the end.
    static QByteArray exportData(Project& project, const ProjectSettings* settings, MSPLog* log = nullptr);
    // Writes the file whole or not at all: a file already there is replaced
    // only once the new one is complete.
    static Result exportToFile(Project& project, const ProjectSettings* settings, const QString& path,
                               MSPLog* log = nullptr);
};
