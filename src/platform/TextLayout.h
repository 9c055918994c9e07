#pragma once
#include "AttributedString.h"
#include "Geometry.h"

#include <QColor>
#include <QFont>
#include <QTextLayout>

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
    // The text laid out for one width, kept by a label from one paint to the next: laying out
    // and shaping cost as much as drawing. Whoever holds it drops it when the text or the style
    // (font, lines, line break) changes; a new width lays the text out again by itself.
    struct Cache {
        QTextLayout layout;
        double width = 0;   // the width laid out for
        bool valid = false;
        // The size used, lines kept and whether the text was cut, as laid out.
        double usedWidth = 0;
        double usedHeight = 0;
        int lines = 0;
        bool truncated = false;
    };
    // The text of each line drawn in that width, the last one as cut with "…" where the text
    // does not fit: what the reader sees of it.
    static QStringList shownLines(const AttributedString& text, const Style& style, double width);
    // Draws the text in rect, vertically centred like a label. With a cache, the layout in it is
    // used when it was made for this width, and made there otherwise.
    static void draw(QPainter& p, const AttributedString& text, const Style& style, const Rect& rect,
                     const QColor& shadowColor = {}, Point shadowOffset = {}, Cache* cache = nullptr);
};

} // namespace ui
