#pragma once
#include "AttributedString.h"
#include "Geometry.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { ByWordWrapping, ByCharWrapping, ByClipping, ByTruncatingHead, ByTruncatingTail, ByTruncatingMiddle };

// Measures and draws text as labels and text-size helpers do: wrapped within a width,
// limited to a number of lines (0 = no limit), the last line cut with "…" when truncating.
class TextLayout {
public:
    struct Style {
        QFont font;
        QColor color;
        TextAlignment alignment = TextAlignment::Left;
        LineBreakMode lineBreak = LineBreakMode::ByTruncatingTail;
        int numberOfLines = 1;
    };
    // The size the text needs within maxWidth (≤ 0: unlimited).
    static Size measure(const AttributedString& text, const Style& style, double maxWidth);
    // Draws the text in rect, vertically centred like a label.
    static void draw(QPainter& p, const AttributedString& text, const Style& style, const Rect& rect,
                     const QColor& shadowColor = {}, Point shadowOffset = {});
};

} // namespace ui
