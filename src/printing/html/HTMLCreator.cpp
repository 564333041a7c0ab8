/*
 * Turns a project into an HTML table, either of its tasks or of its resources. The report
 * functions all end in one call that makes a temporary Builder for the document and takes the
 * head, the rows and the closing pieces from it. The Builder gathers markup in one buffer, m_out;
 * the head and each finished row move the text out and leave the buffer empty for the next row.
 * Model text is escaped on its way in, while tags and translated labels are written as they are.
 * Dates, durations and costs pass through caches that live as long as the Builder.
 */
#include "HTMLCreator.h"

#include "DateFormatter.h"
#include "KindTexts.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "Task.h"
#include "TaskHelper.h"
#include "TaskOrderings.h"
#include "TimePoint.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <functional>

#include <span>

namespace {

// The opening tags of the body cells.
enum class Form {
    Plain,
    Centred,
    Wrapped,
    WrappedCentred,
    Regular,
    RegularCentred,
    RegularWrapped,
    // Differs from RegularWrapped only in the spaces after two colons, so both look the same in a
    // browser; it serves the assigned resources of a group in the short report.
    RegularWrappedClose,
    RegularWrappedCentred,
    // Serves the titles and notes of groups in the full report. Line ends pass through escaping,
    // and pre-wrap makes them show as breaks where the other forms fold them into a space.
    RegularPreWrapped,
};

// Returns the opening tag alone; cell() adds the line break before it, the text and the closing
// tag. The views point at string literals, so they stay valid after the call.
QLatin1StringView opening(Form form)
{
    switch (form) {
    case Form::Plain:
        return QLatin1StringView("<td>");
    case Form::Centred:
        return QLatin1StringView("<td style = \"text-align: center;\">");
    case Form::Wrapped:
        return QLatin1StringView("<td style = \"word-wrap: break-word; max-width: 200px;\">");
    case Form::WrappedCentred:
        return QLatin1StringView("<td style = \"word-wrap: break-word; max-width: 200px; text-align: center;\">");
    case Form::Regular:
        return QLatin1StringView("<td style = \"font-family: SFProText-Regular;\">");
    case Form::RegularCentred:
        return QLatin1StringView("<td style = \"font-family: SFProText-Regular; text-align: center;\">");
    case Form::RegularWrapped:
        return QLatin1StringView(
            "<td style = \"word-wrap: break-word; font-family: SFProText-Regular; max-width: 200px;\">");
    case Form::RegularWrappedClose:
        return QLatin1StringView(
            "<td style = \"word-wrap:break-word; font-family:SFProText-Regular; max-width: 200px;\">");
    case Form::RegularWrappedCentred:
        return QLatin1StringView("<td style = \"word-wrap: break-word; font-family: SFProText-Regular; "
                                 "max-width: 200px; text-align: center;\">");
    case Form::RegularPreWrapped:
        return QLatin1StringView("<td style = \"white-space: pre-wrap; word-wrap: break-word; "
                                 "font-family: SFProText-Regular; max-width: 200px;\">");
    }
    // A new Form needs its own case above: Q_UNREACHABLE lets an optimised build assume that
    // control never gets here, so the return below is no fallback to rely on.
    Q_UNREACHABLE();
    return QLatin1StringView("<td>");
}

// Whole cells without model text. Spacer holds character references, which is why these bypass
// cell(): escaping would turn "&nbsp;" into the visible text "&amp;nbsp;".
enum class Empty { Regular, RegularCentred, Plain, Spacer };

QLatin1StringView emptyCell(Empty kind)
{
    switch (kind) {
    case Empty::Regular:
        return QLatin1StringView("\n<td style = \"font-family: SFProText-Regular;\"></td>");
    case Empty::RegularCentred:
        return QLatin1StringView("\n<td style = \"font-family: SFProText-Regular; text-align: center;\"></td>");
    case Empty::Plain:
        return QLatin1StringView("\n<td></td>");
    case Empty::Spacer:
        return QLatin1StringView("\n<td>&nbsp; &nbsp; &nbsp;</td>");
    }
    Q_UNREACHABLE();
    return QLatin1StringView("\n<td></td>");
}

// The key is looked up in the "HTMLCreator" context, the same one that the titles in titleKey()
// are marked with; the two must agree for a translation to be found.
QString localized(const char* key)
{
    return QCoreApplication::translate("HTMLCreator", key);
}

// Upper case at the start of each word, lower case elsewhere.
QString capitalized(const QString& text)
{
    QString result = text.toLower();
    // A digit counts as part of a word and any other sign ends it: "in-house staff" becomes
    // "In-House Staff", while "2nd" stays "2nd" because the word already began at the 2.
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetterOrNumber())
            c = c.toUpper();
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

// One table column: the translation key of its heading and its width in percent. The arrays set
// the headings alone, so their order and length must match the cells that the row functions write:
// nine for the short report, twelve for the full one and eight for the resources.
struct Column {
    const char* key;
    double width;
};

// The widths of the full report add up to 111, those of the resource
// report to 99; they are written as given.
constexpr Column shortColumns[] = {{"ID", 3},         {"WBS Number", 4}, {"Title", 25},
                                   {"Complete", 6},   {"Duration", 12},  {"Start Date", 17},
                                   {"End Date", 17},  {"assigned", 8},   {"Total Task Cost", 8}};
constexpr Column fullColumns[] = {{"ID", 3},           {"WBS Number", 4},     {"Title", 20},    {"Note", 15},
                                  {"Complete", 5},     {"Duration", 5},       {"Start Date", 20}, {"End Date", 23},
                                  {"Successors", 3},   {"Predecessors", 3},   {"assigned", 4},  {"Total Task Cost", 6}};
constexpr Column resourceColumns[] = {{"ID", 3},       {"WBS Number", 2}, {"Resource name", 30}, {"Complete", 8},
                                      {"Duration", 8}, {"Start", 20},     {"End", 20},           {"Total Cost", 8}};

// Returns the untranslated key. QT_TRANSLATE_NOOP only marks the text for the translation tools;
// title() does the lookup.
const char* titleKey(HTMLCreator::Report kind)
{
    switch (kind) {
    case HTMLCreator::Report::TaskShort:
        return QT_TRANSLATE_NOOP("HTMLCreator", "Task Report (Short)");
    case HTMLCreator::Report::TaskFull:
        return QT_TRANSLATE_NOOP("HTMLCreator", "Task Report (Full)");
    case HTMLCreator::Report::Resources:
        return QT_TRANSLATE_NOOP("HTMLCreator", "Resource Report");
    }
    Q_UNREACHABLE();
    return "";
}

// Builds one report. It keeps a reference to the project and a pointer to the settings, so the
// document must outlive it, and its project must not be null because the constructor dereferences
// it.
class Builder {
public:
    Builder(HTMLCreator::Report kind, const ProjectDocument& document)
        : m_kind(kind)
        , m_project(*document.project())
        , m_settings(document.projectSettings())
        , m_dates(m_settings && m_settings->timeOfDay())
    {
    }

    HTMLReport build(double now)
    {
        HTMLReport report;
        // The head comes first: it fills and empties m_out, so the rows start from a clean buffer.
        // The same call also fills continuedHead.
        report.head = head(report.continuedHead);
        // Closes a table without the export line, which stands only in the tail.
        report.continuedTail = QStringLiteral("\n</table>\n</center>\n</html>");
        if (m_kind == HTMLCreator::Report::Resources)
            resourceRows(report.rows);
        else
            itemRows(report.rows);
        report.tail = QStringLiteral("\n</table>\n</center>\n<p style = \"margin-left: 5em;\">") +
                      localized("Exported") + QLatin1Char(' ') + HTMLCreator::escaped(m_dates.stringFromDate(now)) +
                      QStringLiteral("</p>\n</html>");
        return report;
    }

private:
    bool isFull() const { return m_kind == HTMLCreator::Report::TaskFull; }

    // The spans view constant arrays with static lifetime, so returning them is sound.
    std::span<const Column> columns() const
    {
        switch (m_kind) {
        case HTMLCreator::Report::TaskShort:
            return shortColumns;
        case HTMLCreator::Report::TaskFull:
            return fullColumns;
        case HTMLCreator::Report::Resources:
            return resourceColumns;
        }
        Q_UNREACHABLE();
    return {};
    }

    // The frame up to the first item row; `continued` gets the frame that
    // opens a continued table.
    QString head(QString& continued)
    {
        const QString styleSheet = HTMLCreator::loadReportsStyleSheet();
        m_out = QStringLiteral("\n<table class = \"Report\">\n\n<tr>");
        // The short report has one more space before the closing quote; a 3 wide column reads
        // "width: 3.0%; " there and "width: 3.0%;" in the other two.
        const QLatin1StringView closing =
            m_kind == HTMLCreator::Report::TaskShort ? QLatin1StringView("%; \">") : QLatin1StringView("%;\">");
        for (const Column& column : columns()) {
            const QString title = localized(column.key);
            m_out += QStringLiteral("\n<th span = \"1\" style = \"width: ") + QString::number(column.width, 'f', 1) +
                     closing + (qstrcmp(column.key, "assigned") == 0 ? capitalized(title) : title) +
                     QStringLiteral("</th>");
        }
        m_out += QStringLiteral("\n</tr>");
        // Copied before the project row is added, so a continued table repeats the column headings
        // but neither the report title nor the project's totals.
        const QString table = m_out;
        // The style sheet goes in with no element written around it, so the resource itself has to
        // carry any tags it needs.
        continued = QStringLiteral("<html>\n") + styleSheet + QStringLiteral("\n<center>") + table;
        m_out = QStringLiteral("<html>\n") + styleSheet + QStringLiteral("\n<center>\n<header>\n<h1>") +
                HTMLCreator::title(m_kind) + QStringLiteral(": ") + HTMLCreator::escaped(m_project.title()) +
                QStringLiteral("</h1>\n</header>") + table;
        if (m_kind != HTMLCreator::Report::Resources)
            projectRow();
        return std::exchange(m_out, QString());
    }

    // Takes raw model text and escapes it here. Text that is already escaped would be escaped
    // twice, "&amp;" becoming "&amp;amp;".
    void cell(Form form, const QString& text)
    {
        m_out += QLatin1Char('\n');
        m_out += opening(form);
        m_out += HTMLCreator::escaped(text);
        m_out += QLatin1StringView("</td>");
    }
    void empty(Empty kind, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_out += emptyCell(kind);
    }
    void beginRow() { m_out += QLatin1StringView("\n\n<tr>"); }
    // Closes the row and hands over the whole buffer, so anything written before beginRow() and
    // not yet taken out would end up in this row.
    QString endRow()
    {
        m_out += QLatin1StringView("\n</tr>");
        return std::exchange(m_out, QString());
    }

    // Plans repeat their dates, durations and costs a great deal; each
    // value is written once per report.
    static const QString& remembered(QHash<double, QString>& texts, double value,
                                      const std::function<QString(double)>& write)
    {
        // The result refers into the hash, and a later insert may move the entries. The callers
        // return a QString by value, so they copy it before the next lookup can happen.
        auto found = texts.constFind(value);
        if (found == texts.cend())
            found = texts.insert(value, write(value));
        return *found;
    }
    QString date(std::optional<double> value)
    {
        // An item without a date gets an empty cell, not a missing one, which keeps the later
        // columns in place.
        if (!value)
            return QString();
        return remembered(m_dateTexts, *value, [this](double at) { return m_dates.stringFromDate(at); });
    }
    QString duration(double seconds)
    {
        // Without settings there is nothing to format durations or costs with, so these cells stay
        // empty; dates are still written, in the form without the time of day.
        if (!m_settings)
            return QString();
        return remembered(m_durationTexts, seconds,
                          [this](double value) { return m_settings->parceDurationNSTimeInterval(value); });
    }
    QString cost(double amount)
    {
        if (!m_settings)
            return QString();
        return remembered(m_costTexts, amount,
                          [this](double value) { return m_settings->currency().stringLikeCostFromDouble(value); });
    }

    // The project's own row, which stands above the items as part of the head. Its empty cells
    // fill the columns it has no value for: ID and WBS number, then assigned resources, and in the
    // full report also successors and predecessors.
    void projectRow()
    {
        beginRow();
        const Form text = Form::Regular;
        empty(isFull() ? Empty::RegularCentred : Empty::Regular, 2);
        cell(text, m_project.title());
        if (isFull())
            cell(text, m_project.notes());
        cell(text, m_project.complitedStringValue());
        cell(text, duration(m_project.duration()));
        cell(text, date(m_project.startDate()));
        cell(text, date(m_project.endDate()));
        empty(Empty::Regular, isFull() ? 3 : 1);
        cell(text, m_project.totalCostString());
        // Closes the row by hand because endRow() would empty the buffer, and head() still has to
        // return it together with everything before this row.
        m_out += QLatin1StringView("\n</tr>");
    }

    void itemRows(std::vector<QString>& rows)
    {
        const std::vector<TaskProtocolMTG*> sorted = TaskOrderings(m_project).tasksSortedByPosition(m_project.items());
        rows.reserve(sorted.size());
        for (const TaskProtocolMTG* item : sorted)
            rows.push_back(itemRow(*item));
    }

    // Writes the cells in the order of shortColumns or fullColumns. Groups and other items get the
    // same cells and differ only in the opening tags, which pick() chooses.
    QString itemRow(const TaskProtocolMTG& item)
    {
        const bool group = item.isGroup();
        const auto pick = [group](Form groupForm, Form taskForm) { return group ? groupForm : taskForm; };
        beginRow();
        cell(pick(Form::RegularWrappedCentred, Form::WrappedCentred), QString::number(item.uniqueID()));
        cell(pick(Form::RegularCentred, Form::Centred), item.WBSString());
        if (isFull()) {
            cell(pick(Form::RegularPreWrapped, Form::Wrapped), item.title());
            cell(pick(Form::RegularPreWrapped, Form::Wrapped), item.notes());
        } else {
            cell(pick(Form::RegularWrapped, Form::Wrapped), item.title());
        }
        const Form plain = pick(Form::Regular, Form::Plain);
        cell(plain, byKind(item, [](const auto& kind) { return kind.complitedStringValue(); }));
        cell(plain, duration(item.duration()));
        cell(plain, date(item.startDate()));
        cell(plain, date(item.endDate()));
        if (isFull()) {
            cell(pick(Form::RegularWrapped, Form::Wrapped), TaskHelper::dependenciesStringWithTask(item));
            cell(pick(Form::RegularWrapped, Form::Wrapped), TaskHelper::prerequisitesStringWithTask(item));
            cell(pick(Form::RegularWrapped, Form::Wrapped), TaskHelper::assignedResourcesWithTask(item));
        } else {
            cell(pick(Form::RegularWrappedClose, Form::Wrapped), TaskHelper::assignedResourcesWithTask(item));
        }
        // Every kind writes its total cost in the project's currency.
        cell(plain, cost(item.totalCost()));
        return endRow();
    }

    // Each resource gets a row of its own, followed by one row for each of its tasks. A task held
    // by two resources therefore appears under both.
    void resourceRows(std::vector<QString>& rows)
    {
        const TaskOrderings orderings(m_project);
        for (qint64 id : m_project.resourcesOrder()) {
            const ResourcesProtocolGSME* resource = m_project.resourceFromID(id);
            // An id in the order that finds no resource is skipped, along with its task rows.
            if (!resource)
                continue;
            beginRow();
            cell(Form::Centred, QString::number(id));
            empty(Empty::Plain);
            cell(Form::Regular, resource->resourceTitle());
            // Stands in for completion, duration, start and end, which a resource row leaves
            // blank. With the ID, the empty WBS cell, the name and the cost, that makes the eight
            // columns.
            empty(Empty::Spacer, 4);
            cell(Form::Regular, cost(resource->totalCost()));
            rows.push_back(endRow());
            const std::vector<qint64> ids(resource->tasks().begin(), resource->tasks().end());
            for (const TaskProtocolMTG* item : orderings.tasksSortedByPosition(ids))
                rows.push_back(resourceItemRow(*resource, *item));
        }
    }

    QString resourceItemRow(const ResourcesProtocolGSME& resource, const TaskProtocolMTG& item)
    {
        beginRow();
        cell(Form::Centred, QString::number(item.uniqueID()));
        cell(Form::Centred, item.WBSString());
        cell(Form::Plain, item.title());
        cell(Form::Plain, byKind(item, [](const auto& kind) { return kind.complitedStringValue(); }));
        cell(Form::Plain, duration(item.duration()));
        cell(Form::Plain, date(item.startDate()));
        cell(Form::Plain, date(item.endDate()));
        // The cost this one resource has for the task, not the total cost that the task reports
        // show for the item.
        cell(Form::Plain, cost(resource.costForTask(item.uniqueID())));
        return endRow();
    }

    HTMLCreator::Report m_kind;
    const Project& m_project;
    // May be null, and must be declared before m_dates: members are initialised in the order of
    // declaration, and m_dates reads this pointer for its time of day flag.
    const ProjectSettings* m_settings;
    DateFormatter m_dates;
    // One cache for each sort of value, since the same number reads differently as a date, a
    // duration or a cost.
    QHash<double, QString> m_dateTexts;
    QHash<double, QString> m_durationTexts;
    QHash<double, QString> m_costTexts;
    QString m_out;
};

} // namespace

QString HTMLCreator::taskShortReports(const ProjectDocument& document)
{
    return report(Report::TaskShort, document).text();
}

QString HTMLCreator::taskFullReports(const ProjectDocument& document)
{
    return report(Report::TaskFull, document).text();
}

QString HTMLCreator::resourcesReports(const ProjectDocument& document)
{
    return report(Report::Resources, document).text();
}

HTMLReport HTMLCreator::report(Report kind, const ProjectDocument& document, double now)
{
    // Checked in debug builds only; callers must pass a document that has a project.
    Q_ASSERT(document.project());
    return Builder(kind, document).build(now);
}

HTMLReport HTMLCreator::report(Report kind, const ProjectDocument& document)
{
    // The moment is read once, before building starts, so a long report carries the time of the
    // call and not that of its end.
    return report(kind, document, TimePoint::now());
}

QString HTMLCreator::title(Report kind)
{
    return localized(titleKey(kind));
}

QString HTMLCreator::loadReportsStyleSheet()
{
    QFile file(QStringLiteral(":/reports/ReportsCSS.css"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are read as UTF-8, so the resource must be saved in that encoding.
    return QString::fromUtf8(file.readAll());
}

QString HTMLCreator::escaped(const QString& text)
{
    QString result;
    // A lower bound that suits plain text; each replaced character, such as "<" growing to four,
    // may make the string grow further.
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            result += QLatin1StringView("&amp;");
            continue;
        case u'<':
            result += QLatin1StringView("&lt;");
            continue;
        case u'>':
            result += QLatin1StringView("&gt;");
            continue;
        case u'"':
            result += QLatin1StringView("&quot;");
            continue;
        // These three are control characters too, so they have to be let through here, before the
        // category test below would replace them.
        case u'\t':
        case u'\n':
        case u'\r':
            result += c;
            continue;
        default:
            break;
        }
        // A valid pair is copied whole and the index moves past its second half. A high surrogate
        // at the very end, or one followed by an ordinary character, fails this test and is
        // replaced below, and the character after it is then handled on its own.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else if (c.category() == QChar::Other_Control || c.isSurrogate()) {
            result += QChar(QChar::ReplacementCharacter);
        } else {
            result += c;
        }
    }
    return result;
}
