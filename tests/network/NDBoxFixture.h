#pragma once

#include "../model/ModelFixture.h"

#include "NDTaskView.h"
#include "NDTextMeasurer.h"
#include "NetworkDiagramSettings.h"

#include <algorithm>

// In a namespace of its own: the layout tests, in the same program, have a
// measurer of the same name.
namespace boxes {

// Measures as a monospaced face would: regular 12 pt characters are 7 points
// wide on 15-point lines, light 10 pt ones 5 on 12; wrapped text breaks at
// any character.
class FixedTextMeasurer : public NDTextMeasurer {
public:
    static double charWidth(NDFieldFont font) { return font == NDFieldFont::regular12 ? 7 : 5; }
    static double lineHeight(NDFieldFont font) { return font == NDFieldFont::regular12 ? 15 : 12; }

    QSizeF sizeOfText(const QString& text, NDFieldFont font, double maxWidth, bool wrap) const override
    {
        ++calls;
        const double full = text.size() * charWidth(font);
        if (maxWidth <= 0)
            return {full, lineHeight(font)};
        if (!wrap)
            return {std::min(full, maxWidth), lineHeight(font)};
        const qsizetype perLine = std::max<qsizetype>(1, qsizetype(maxWidth / charWidth(font)));
        const qsizetype lines = std::max<qsizetype>(1, (text.size() + perLine - 1) / perLine);
        return {std::min(full, perLine * charWidth(font)), lines * lineHeight(font)};
    }
    mutable int calls = 0;
};
} // namespace boxes
using boxes::FixedTextMeasurer;

// A plan of the model fixture with boxes measured by the fixed measurer and
// dates written as the week day "Mon" and "04/03/2024".
class NDBoxTest : public ModelTest {
protected:
    FixedTextMeasurer measurer;
    NetworkDiagramSettings settings;
    NDValueContext context{[](double) { return QStringLiteral("04/03/2024"); }, [](double) { return QStringLiteral("Mon"); }};

    template <typename Box> std::unique_ptr<Box> boxFor(TaskProtocolMTG* item, bool drawing = true)
    {
        auto box = std::make_unique<Box>(settings);
        box->drawing = drawing;
        box->setTask(item, context, measurer);
        return box;
    }
    // The types of the shown rows, row by row.
    static std::vector<std::vector<LabelNetworkInfoViewLabelType>> shownTypes(const NDTaskView& box)
    {
        std::vector<std::vector<LabelNetworkInfoViewLabelType>> rows;
        for (const NDRow& row : box.rowsViews()) {
            rows.emplace_back();
            for (const NDCell& cell : row)
                rows.back().push_back(cell.type);
        }
        return rows;
    }
};
