#pragma once

#include "NDTextMeasurer.h"

#include <QFont>

#include <memory>

// Measures box texts in the application font at the boxes' two faces
// (regular 12 pt for the first row, light 10 pt for the others). Wrapped
// heights are kept by text, face and width, one line's width by text and
// face, so a rebuild measures each text once; a change of the application
// font drops them. Plain left-to-right text is wrapped here, shaped once, as
// the font metrics' bounding box would wrap it.
class NDFontTextMeasurer : public NDTextMeasurer {
public:
    NDFontTextMeasurer();
    ~NDFontTextMeasurer() override;
    QSizeF sizeOfText(const QString& text, NDFieldFont font, double maxWidth, bool wrap) const override;
    // Answered from the wrapped layout when its lines alone overflow.
    bool overflows(const QString& text, NDFieldFont font, double width) const override;
    // One more for every change of the application font.
    quint64 generation() const override;
    static QFont font(NDFieldFont font);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};
