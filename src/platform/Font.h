#pragma once
#include <QFont>

namespace ui {

// Fonts sized in points (one point is one logical pixel), from the CJK family installed with
// the app so that text measures the same on every machine.
class Font {
public:
    static QFont systemFont(double size);
    static QFont boldSystemFont(double size);
    static QFont italicSystemFont(double size);
    // The family the system font is drawn in, for text that others lay out (web pages).
    static QString systemFamily();
    // The size in points of a font made here (or of any font, through its pixel size).
    static double pointSize(const QFont& font);
};

} // namespace ui
