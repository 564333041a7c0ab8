#pragma once

#include "LabelNetworkInfoViewLabelType.h"

#include <QString>

#include <vector>

// One cell of a box row: which data it shows, whether it shows a value at all
// and whether a label names the data before the value.
struct NDCellDefinition {
    LabelNetworkInfoViewLabelType type = LabelNetworkInfoViewLabelType::id;
    bool value = true;
    bool label = false;
};
using NDRowDefinition = std::vector<NDCellDefinition>;
using NDRowList = std::vector<NDRowDefinition>;

// What the boxes of one diagram show and the names of the colours they are
// drawn in. Made with the defaults by the canvas; nothing changes it later and
// it is not stored, so every diagram shows the same rows. The colours are
// looked up by name when painting (light and dark values).
class NetworkDiagramSettings {
public:
    NetworkDiagramSettings();

    NDRowList taskAttributes;
    NDRowList milestoneAttributes;
    NDRowList groupAttributes;

    QString backgroundColor;
    QString borderColor;
    QString selectBackgroundColor;
    QString selectBorderColor;
    QString backgroundGroupColor;
    QString borderGroupColor;
    QString selectGroupBackgroundColor;
    QString selectGroupBorderColor;
};
