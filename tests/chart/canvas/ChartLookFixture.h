#pragma once

#include "ChartFixture.h"

#include "GantView.h"
#include "ChartPainter.h"
#include "ConnectionOrginizer.h"
#include "NamedColors.h"
#include "RowOrganaizer.h"
#include "TimeAxis.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <map>

// A plan that shows every kind of thing the Gantt chart paints, rendered
// offscreen into images to look at and to measure:
//
//   Phase (group, expanded)
//     Design   task, 3 days, 60 % done, with a note
//     Build    task, FS from Design with a day of lag, on the critical path
//     Test     task, SS from Design with a day of lag
//     Ready    milestone, SF from Test
//   Later (group, collapsed over Hidden A and Hidden B; Hidden B links FS
//          to Review, drawn from where its bar would be on Later's line)
//   Docs       task, FF from Build with a day of lead
//   Review     task, FS from Docs with two days of lead: it starts before Docs ends
//   Prep       task, starts the plan; SS up to Docs, FF up to Design, SF up to Test
//   Setup      task, FS up to Review
//
// with the prefix, the title left and the duration right of the bars,
// group backgrounds, the critical path shown, a baseline taken before Build
// grew by three days, a Monday-to-Friday calendar, and the present moment
// on Wednesday 2024-03-06 at noon.
//
// With CORVANE_CHART_LOOK_DIR set, `shoot` also saves every image there as
// PNG (chart-look-<name>.png).
class ChartLookTest : public ChartTest {
protected:
    Group* phase = nullptr;
    Task* design = nullptr;
    Task* build_ = nullptr;
    Task* test = nullptr;
    MileStone* ready = nullptr;
    Group* later = nullptr;
    Task* hiddenA = nullptr;
    Task* hiddenB = nullptr;
    Task* docs = nullptr;
    Task* review = nullptr;
    Task* prep = nullptr;
    Task* setup = nullptr;
    std::map<QString, Relation*> links;

    std::unique_ptr<GantView> canvas;
    QRectF area;
    QImage image;

    void TearDown() override
    {
        canvas.reset();
        NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
        ChartTest::TearDown();
    }

    static constexpr double hour = 3600.0;
    static constexpr double day = 8 * hour;

    void makeWholePlan()
    {
        phase = addGroup(QStringLiteral("Phase"));
        design = addTask(QStringLiteral("Design"), phase->uniqueID());
        build_ = addTask(QStringLiteral("Build"), phase->uniqueID());
        test = addTask(QStringLiteral("Test"), phase->uniqueID());
        ready = addMileStone(QStringLiteral("Ready"), phase->uniqueID());
        later = addGroup(QStringLiteral("Later"));
        hiddenA = addTask(QStringLiteral("Hidden A"), later->uniqueID());
        hiddenB = addTask(QStringLiteral("Hidden B"), later->uniqueID());
        docs = addTask(QStringLiteral("Docs"));
        review = addTask(QStringLiteral("Review"));
        prep = addTask(QStringLiteral("Prep"));
        setup = addTask(QStringLiteral("Setup"));
        design->duration(3 * day);
        build_->duration(5 * day);
        test->duration(2 * day);
        hiddenA->duration(day);
        hiddenB->duration(2 * day);
        docs->duration(4 * day);
        review->duration(3 * day);
        prep->duration(day);
        setup->duration(day);
        design->complited(60.0f);
        design->setNotes(QStringLiteral("Sketches first"));
        links[QStringLiteral("FS")] = link(design, build_, Relation::FS, day);
        links[QStringLiteral("SS")] = link(design, test, Relation::SS, day);
        links[QStringLiteral("SF")] = link(test, ready, Relation::SF);
        links[QStringLiteral("FF lead")] = link(build_, docs, Relation::FF, -day);
        links[QStringLiteral("FS lead")] = link(docs, review, Relation::FS, -2 * day);
        links[QStringLiteral("SS up")] = link(prep, docs, Relation::SS);
        links[QStringLiteral("FF up")] = link(prep, design, Relation::FF, 2 * day);
        links[QStringLiteral("FS from hidden")] = link(hiddenB, review, Relation::FS);
        links[QStringLiteral("SF up")] = link(prep, test, Relation::SF);
        links[QStringLiteral("FS up")] = link(setup, review, Relation::FS);
        project->formWBSStrings();
        project->reloadTasks();
        project->findEndDateFromTasks();
        // The baseline is the plan before Build grew by three days.
        project->setBase(Project::initCopyWithFactoryObject(project->archiveData(), &document));
        build_->duration(8 * day);
        later->setCollapsedInUI(true);
        ProjectSettings* settings = document.projectSettings();
        settings->leftLabelPrefix(1);
        settings->setLeftLabelInfo(1);
        settings->setRightLabelInfo(6);
        settings->setShowGroupBackground(true);
        project->reloadTasks();
        project->findEndDateFromTasks();
        settings->criticalPath().setEnabled(true);
    }

    // A canvas over the plan, painted in the palette given (the colours are
    // taken when the canvas is made).
    void makeCanvas(NamedColors::Appearance appearance = NamedColors::Appearance::Light)
    {
        canvas.reset();
        NamedColors::setCurrentAppearance(appearance);
        canvas = std::make_unique<GantView>(&document);
        canvas->resize(QSize(1400, 460));
        canvas->setNow(now());
        canvas->reload();
    }

    static double nowIn(int hourOfDay = 12) { return DateHelper::dateFrom(2024, 3, 6, hourOfDay, 0, 0); }
    double now() const { return nowIn(); }

    // Renders the chart in the mode from a little before the project's
    // start, with the header, into `image` (and a PNG when asked for).
    void shoot(quint64 mode, const QString& name)
    {
        canvas->setTimeMode(timeModeFromStored(mode));
        const double startX = canvas->axis().getdistanceFromStartOfProjectToDate(at(2024, 3, 4, 8));
        ASSERT_GE(startX, 0.0);
        const double before = mode == 0 ? 120.0 : 60.0;
        const double width = std::min(1400.0, canvas->contentSize().width() - std::max(0.0, startX - before));
        area = QRectF(std::max(0.0, startX - before), 0.0, width, canvas->rows().visibleRows().size() * rowHeight()
                                                                          + ChartSizes::headerHeight + 20.0);
        image = canvas->renderImage(area);
        save(name);
    }
    void save(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("CORVANE_CHART_LOOK_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QStringLiteral("chart-look-%1.png").arg(name)));
    }

    double rowHeight() const { return canvas->rows().rowHeight(); }
    const PGRow& rowOf(const TaskProtocolMTG* item) const
    {
        return *canvas->rows().row(canvas->rows().rowForTask(item->uniqueID()));
    }
    const ConnectionOrginizer::Arrow* arrowOf(const QString& name) const
    {
        return canvas->rows().connectionOrginizer().arrow(links.at(name)->uniqueID());
    }
    // The pixel under a chart point of the last image.
    QColor pixel(double x, double y) const
    {
        return image.pixelColor(static_cast<int>(std::floor(x - area.left())),
                                static_cast<int>(std::floor(y - area.top())));
    }
    bool inImage(double x, double y) const
    {
        return area.adjusted(0.0, 0.0, -1.0, -1.0).contains(x, y);
    }

    static QColor named(const char* name)
    {
        const auto color = NamedColors::shared().color(QString::fromLatin1(name));
        return color ? QColor::fromRgbF(color->red, color->green, color->blue, color->alpha) : QColor(Qt::magenta);
    }
    static bool near(QColor a, QColor b, int tolerance = 2)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
    }
};
