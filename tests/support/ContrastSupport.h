#pragma once
// Whether something drawn can be told from what is behind it, as a reader's eye would: contrast
// ratios of relative luminances (1: invisible, 21: black on white).
#include "Geometry.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace zvtest {

inline double relativeLuminance(const QColor& c)
{
    const auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The ratio of two relative luminances, the lighter over the darker.
inline double luminanceContrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

inline double contrastRatio(const QColor& a, const QColor& b)
{
    return luminanceContrast(relativeLuminance(a), relativeLuminance(b));
}

// How far the clearest pixel of the rectangle (window points) of a window picture stands out
// from the colour behind it.
inline double strongestContrast(const QImage& shot, const ui::Rect& r, const QColor& behind)
{
    const double back = relativeLuminance(behind);
    const double scale = shot.devicePixelRatio();
    double best = 1;
    for (int y = int(r.y() * scale); y < int(r.maxY() * scale); ++y)
        for (int x = int(r.x() * scale); x < int(r.maxX() * scale); ++x) {
            if (!shot.valid(x, y))
                continue;
            best = std::max(best, luminanceContrast(relativeLuminance(shot.pixelColor(x, y)), back));
        }
    return best;
}

} // namespace zvtest
