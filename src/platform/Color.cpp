/*
 * Turns hex text or channel values into a QColor, with alpha clamped to 0–1 and channels to 0–255.
 * Text that does not parse as hexadecimal gives black at the given alpha.
 */
#include "Color.h"

#include <algorithm>

namespace ui {

QColor colorFromHex(const QString& hex, double alpha)
{
    QString digits;
    for (QChar c : hex.trimmed()) {
        if (c == u'#')
            continue;
        digits.append(c);
    }
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint64 v = digits.toULongLong(&ok, 16);
    const double a = std::clamp(alpha, 0.0, 1.0);
    if (!ok)
        return QColor::fromRgbF(0, 0, 0, float(a));
    if (digits.size() == 3) {
        // Each of the three digits is repeated, so "#F80" gives 15*17=255, 8*17=136 and 0.
        const int r = int((v >> 8) & 0xF), g = int((v >> 4) & 0xF), b = int(v & 0xF);
        QColor c(r * 17, g * 17, b * 17);
        c.setAlphaF(float(a));
        return c;
    }
    QColor c(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    // With eight digits the top byte is alpha, scaled by the argument: "80FF0000" at alpha 0.5
    // gives 128/255*0.5 ≈ 0.25.
    if (digits.size() == 8)
        c.setAlphaF(float(((v >> 24) & 0xFF) / 255.0 * a));
    else
        c.setAlphaF(float(a));
    return c;
}

QColor colorFromRGB(int r, int g, int b, double alpha)
{
    QColor c(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

} // namespace ui
