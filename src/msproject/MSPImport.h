#pragma once

#include "MSPLog.h"
#include "MSPProject.h"

#include "ProjectArchiveData.h"

#include <QDate>

class Project;
class ProjectDocument;

// A mapped MSPDI file made into a plan. The elements become the plain stored
// values of a plan first, repaired as the project's own reader of stored
// plans would repair them (links that would close a loop, references to
// nothing), and then built once, without a pass per item. What the file holds
// that cannot be taken as it stands is changed or left out with a counted
// line in the log, one for each kind of change:
// - ids that are missing, repeated or outside 32 bits are renumbered to the
//   next free id, and references to them follow (those to a repeated id go
//   to its first holder);
// - calendars based on a calendar the file lacks, on themselves, or on a
//   chain that comes back to them, take the project calendar as their base
//   or none; a calendar left without a working day takes the project
//   calendar's week, or Monday to Friday;
// - a task with a link or a constraint but no start starts with the project;
//   one pinned by a constraint, by work begun or by manual scheduling keeps
//   the start of the file, and the project starts no later than it;
// - blank rows and the project summary task make no item, and the
//   assignments Project writes for tasks without a resource assign nothing.
class MSPImport {
public:
    // The outline level an outline number stands for: its parts between full
    // stops that are not empty ("1.2.3" 3, "4" 1, "1..2" 2, "" 0).
    static qint64 outlineLevelOfNumber(const QString& number);

    static ProjectArchiveData archiveData(const MSPProject& element, MSPLog* log = nullptr);

    // A task whose duration is the working time between the file's start
    // and finish.
    struct Measured {
        qint64 id = 0;
        double start = 0;
        double finish = 0;
    };
    // The plan's stored values and what can only be worked out once its
    // calendars stand.
    struct Reading {
        ProjectArchiveData plan;
        std::vector<Measured> measured;
        // Pinned tasks without a usable finish: theirs follows from the start
        // and the duration.
        std::vector<qint64> endFromDuration;
    };
    static Reading read(const MSPProject& element, MSPLog* log = nullptr);
    // The document's project becomes the plan of the element, dated over its
    // calendars; its title and the currency of the document's settings
    // follow the file.
    static Project* importProject(const MSPProject& element, ProjectDocument* document, MSPLog* log = nullptr);
    // The whole import of a file's bytes, with the import log's lines from
    // the first ("Importing XML (MSPDI) file to CV document bundle...") to the
    // last ("End loading XML document ..." or, with the reason before it,
    // "Import FAILED."). A file that is not MSPDI leaves the document as it
    // was and gives nothing, with the reason in `reason` when asked.
    static Project* importData(const QByteArray& data, const QString& path, ProjectDocument* document,
                               MSPLog* log = nullptr, QString* reason = nullptr);
    // The log's first lines, naming the file, and its last of a failure.
    static void logStart(MSPLog* log, const QString& path);
    static void logFailure(MSPLog* log, const QString& reason);
};
