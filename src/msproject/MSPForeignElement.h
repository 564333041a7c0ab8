#pragma once

#include <QString>

#include <vector>

// An element that no binding of its parent takes: one the schema does not
// know (files of newer versions add elements), a repeat of a single element,
// or a number whose text does not read. It is kept as it stood so that a
// file read and written again loses nothing.
struct MSPForeignElement {
    QString name;
    QString text;
    std::vector<MSPForeignElement> children;

    bool operator==(const MSPForeignElement&) const = default;
};
