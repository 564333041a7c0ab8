#pragma once

#include "DiagramPlan.h"
#include "Relation.h"

// A small plan whose linked items follow one another in time: a group of
// two tasks, a milestone and a task after them, so the chart has bars at
// several places and the outline a level of indentation.
struct PrintPlan : DiagramPlan {
    PrintPlan()
    {
        add(QStringLiteral("Phase"), TaskType::Group);
        add(QStringLiteral("Dig"), TaskType::Task, QStringLiteral("Phase"));
        add(QStringLiteral("Pour"), TaskType::Task, QStringLiteral("Phase"));
        add(QStringLiteral("Cured"), TaskType::MileStone);
        add(QStringLiteral("Build"));
        follow(QStringLiteral("Dig"), QStringLiteral("Pour"));
        follow(QStringLiteral("Pour"), QStringLiteral("Cured"));
        follow(QStringLiteral("Cured"), QStringLiteral("Build"));
    }
    // A link that dates its second item after its first.
    void follow(const QString& from, const QString& to)
    {
        link(from, to);
        project()->relation(project()->relationCurID() - 1)->checkDates();
    }
};
