/*
 * Builds every font from one base: the bundled CJK family with fallbacks, antialiased, unhinted
 * and sized in whole pixels, at least one. Bold and italic set their flag on that base, and
 * pointSize reads the pixel size back.
 */
#include "Font.h"

#include <cmath>
#include <algorithm>

namespace ui {

namespace {
const QString kFamily = QStringLiteral("Noto Sans CJK SC");

QFont base(double size)
{
    QFont f;
    // Later families are used only for characters the earlier ones lack.
    f.setFamilies({kFamily, QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Qt sizes fonts in whole pixels; a fractional size (16 x W / 320) rounds to the nearest.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}
} // namespace

QFont Font::systemFont(double size) { return base(size); }

QString Font::systemFamily() { return kFamily; }

QFont Font::boldSystemFont(double size)
{
    QFont f = base(size);
    f.setBold(true);
    return f;
}

QFont Font::italicSystemFont(double size)
{
    QFont f = base(size);
    f.setItalic(true);
    return f;
}

double Font::pointSize(const QFont& font)
{
    // Fonts not made here may carry a point size only, and their pixel size is then -1.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF();
}

} // namespace ui
