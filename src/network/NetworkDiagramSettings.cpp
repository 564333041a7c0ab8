/*
 * Builds the default rows and colour names for the boxes of a network diagram: each inner list is
 * one row and each entry one cell, so a task box gets six rows and a milestone box four.
 */
#include "NetworkDiagramSettings.h"

namespace {

using Type = LabelNetworkInfoViewLabelType;

NDCellDefinition labelled(Type type)
{
    return {type, true, true};
}

// The id and the name side by side, without labels: the first row of every kind.
NDRowDefinition idAndTitle()
{
    // The flags match by position, value then label; swapping those two fields in NDCellDefinition
    // would still compile but give these cells a label and no value.
    return {{Type::id, true, false}, {Type::title, true, false}};
}

} // namespace

// Members initialise in the header's declaration order, so taskAttributes must stay declared
// before groupAttributes, which takes an independent copy of its rows.
NetworkDiagramSettings::NetworkDiagramSettings()
    : taskAttributes{idAndTitle(),
                     {labelled(Type::startDate)},
                     {labelled(Type::endDate)},
                     {labelled(Type::duration)},
                     {labelled(Type::effort)},
                     {labelled(Type::resourceNames)}}
    , milestoneAttributes{idAndTitle(),
                          {labelled(Type::startDate)},
                          {labelled(Type::completed)},
                          {labelled(Type::resourceNames)}}
    , groupAttributes(taskAttributes)
    , backgroundColor(QStringLiteral("NDTViewFill"))
    , borderColor(QStringLiteral("NDTViewBorder"))
    , selectBackgroundColor(QStringLiteral("NDTViewSelectFill"))
    , selectBorderColor(QStringLiteral("NDTViewSelectBorder"))
    // Groups have no fill name of their own.
    , backgroundGroupColor(QStringLiteral("NDTViewFill"))
    , borderGroupColor(QStringLiteral("NDGViewBorder"))
    , selectGroupBackgroundColor(QStringLiteral("NDGViewSelectFill"))
    , selectGroupBorderColor(QStringLiteral("NDGViewSelectBorder"))
{
}
