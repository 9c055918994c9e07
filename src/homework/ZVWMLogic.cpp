/*
 * Static helpers for homework cards: coloured texts for hand-in counts and grades, a dashed rule,
 * a colour taken from a picture, and the grade oval rendered in device pixels at the size it is
 * shown.
 */
#include "ZVWMLogic.h"

#include "Image.h"
#include "ZVCommonFunctions.h"
#include "ZVWorkFormat.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

ui::AttributedString ZVWMLogic::stringFromDoneStu(int done, int total)
{
    ui::AttributedString text;
    text.append(QStringLiteral("%1/").arg(done), std::nullopt, ZVColorFromHexString(QStringLiteral("#53b200")));
    text.append(QString::number(total), std::nullopt, ZVColorFromHexString(QStringLiteral("#798B9A")));
    return text;
}

QString ZVWMLogic::gradeLetter(const QString& score)
{
    const qint64 grade = ZVWorkFormat::integerValue(score);
    // E.g. "3" gives 'A' + 2, which is "C"; "5" or "-1" give no letter.
    return grade >= 1 && grade <= 4 ? QString(QChar(u'A' + int(grade - 1))) : QString();
}

ui::AttributedString ZVWMLogic::stringFromScore(const QString& score)
{
    ui::AttributedString text;
    text.append(QStringLiteral("作业得分 "), std::nullopt, ZVColorFromHexString(QStringLiteral("#6E7177")));
    const QString letter = gradeLetter(score);
    if (!letter.isEmpty())
        text.append(letter, std::nullopt, colorWithPatternImage(QStringLiteral("workmanager_image_orangeOval")));
    return text;
}

void ZVWMLogic::drawDashWithStart(QPainter& painter, ui::Point start, ui::Point end)
{
    // save and restore leave the caller's pen as it was.
    painter.save();
    QPen pen(ZVColorFromHexString(QStringLiteral("#c9d5e7")));
    pen.setWidthF(2);
    // Flat caps keep each dash at its set length, where square or round caps would add half a
    // width at each end and eat into the gaps; 5 / 2 = 2.5 widths each way gives 5 on, 5 off.
    pen.setCapStyle(Qt::FlatCap);
    // Qt counts dash lengths in pen widths.
    pen.setDashPattern({5 / pen.widthF(), 5 / pen.widthF()});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.drawLine(start.toQt(), end.toQt());
    painter.restore();
}

QColor ZVWMLogic::colorWithPatternImage(const QString& imageName)
{
    // A copy: a reference would point into the temporary Image, gone at the end of this line.
    const QImage img = ui::Image::named(imageName).qimage();
    // A missing picture falls back to a fixed orange.
    if (img.isNull())
        return ZVColorFromHexString(QStringLiteral("#FC6C26"));
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

ui::Image ZVWMLogic::gradeOval(ui::Size size, bool graded)
{
    const double k = ui::Image::namedScale;
    // The pixel size is points times the image scale, e.g. 30×20 at scale 2 gives 60×40; the floor
    // of 1 keeps a zero size from making a null image.
    QImage img(std::max(1, int(std::lround(size.width * k))), std::max(1, int(std::lround(size.height * k))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(k, k);
    // The pictures' proportions: a ring of 1 whose outside lies 0.25 in, a disc 0.25 in.
    if (graded) {
        p.setPen(Qt::NoPen);
        p.setBrush(ZVColorFromHexString(QStringLiteral("#fc6c26")));
        p.drawEllipse(QRectF(0.25, 0.25, size.width - 0.5, size.height - 0.5));
    } else {
        p.setPen(QPen(ZVColorFromHexString(QStringLiteral("#bfbfbf")), 1));
        p.setBrush(Qt::NoBrush);
        // A pen of 1 straddles the path, so a path set 0.75 in puts the ring's outer edge at 0.25.
        p.drawEllipse(QRectF(0.75, 0.75, size.width - 1.5, size.height - 1.5));
    }
    p.end();
    return ui::Image(img, k);
}
