/*
 * Small conversions: an integer to decimal text, the open-API base taken from ZVConfig, and
 * hexadecimal colour text to a QColor.
 */
#include "ZVCommonFunctions.h"
#include "ZVConfig.h"

QString ZVStringFromInteger(qint64 value) { return QString::number(value); }

QString ZVOpenAPIBaseURL() { return ZVConfig::openApiURL(); }

QColor ZVColorFromHexString(const QString& hex) { return ZVColorFromHexStringWithAlpha(hex, 1.0); }

QColor ZVColorFromHexStringWithAlpha(const QString& hex, double alpha)
{
    // Read one hexadecimal number, skipping "#" characters, up to the first other character.
    quint32 number = 0;
    int i = 0;
    while (i < hex.size() && hex.at(i) == u'#')
        ++i;
    int digits = 0;
    for (; i < hex.size(); ++i) {
        const QChar c = hex.at(i);
        // A '#' after the digits have begun is skipped too, so "#00#80FF" reads as 0x0080FF.
        if (c == u'#')
            continue;
        const int d = c.isDigit() ? c.unicode() - '0'
            : (c >= u'a' && c <= u'f') ? c.unicode() - 'a' + 10
            : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10
            : -1;
        if (d < 0)
            break;
        // At most eight digits are read, so the number fits in 32 bits. Only the low 24 bits are
        // used, so with eight digits the first two are dropped.
        if (++digits > 8)
            break;
        number = number * 16 + quint32(d);
    }
    QColor color;
    color.setRgbF(float(((number >> 16) & 0xFF) / 255.0), float(((number >> 8) & 0xFF) / 255.0), float((number & 0xFF) / 255.0),
                  float(alpha > 1.0 ? 1.0 : (alpha < 0.0 ? 0.0 : alpha)));  // below 0 draws as 0
    return color;
}
