/*
 * Paints the demo's placeholder pictures with QPainter into a white RGB32 image. styleFor picks a
 * drawing style from the address prefix, then from words in the caption, and sizeFor supplies a
 * default size for a style when the asked size is invalid. draw seeds one QRandomGenerator from
 * the seed and hands the painter to exactly one drawing function in the anonymous namespace, so
 * the same arguments give the same picture. The drawing functions share fontOf and wrapped for
 * text. turnedPage leaves the painter saved and transformed, so its callers must restore it when
 * they finish.
 */
#include "DemoPictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextLayout>

namespace {

// Clamps the pixel size to at least 8, so sizes scaled from a small picture stay readable: h / 17
// on an 87-pixel-high tile is 5 and becomes 8.
QFont fontOf(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(qMax(8, pixels));
    f.setBold(bold);
    return f;
}

// The text broken into lines that fit the width, at most maxLines.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines)
{
    // Lines come from QTextLayout's own line breaking, so Chinese text without spaces still wraps
    // between characters.
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // The loop stops at maxLines, so text past that is dropped without any ellipsis. Each line is
    // trimmed so the space left at a break point is not drawn.
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines; line = layout.createLine()) {
        // The width must be set on each line before the next createLine, because it fixes where
        // this line ends and the next one starts.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Lays out a board inside a wooden frame. At 480 x 360 the board is 440 x 295 at (20, 20), which
// leaves h / 14 (25 px) at the bottom for the chalk tray.
void drawBlackboard(QPainter& p, QSize s, const QString& caption, const QString& text, QRandomGenerator& rng)
{
    const int w = s.width(), h = s.height();
    p.fillRect(0, 0, w, h, QColor(0x8b, 0x5a, 0x2b));  // the wooden frame
    const QRect board(w / 24, h / 18, w - w / 12, h - h / 9 - h / 14);
    QLinearGradient g(board.topLeft(), board.bottomRight());
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x46));
    g.setColorAt(1, QColor(0x24, 0x4a, 0x38));
    p.fillRect(board, g);
    // Traces of an earlier lesson, wiped away.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // bounded(12) yields 0..11, so each smear has an alpha of 10..21 and barely shows on the
        // board.
        p.setBrush(QColor(255, 255, 255, 10 + int(rng.bounded(12))));
        // Each smear is centred at a random point on the board, a sixth of the board wide and a
        // tenth of it high. The six draws come first from rng, so they fix the sequence every
        // later draw sees.
        p.drawEllipse(QPointF(board.left() + rng.bounded(board.width()), board.top() + rng.bounded(board.height())),
                      board.width() / 6.0, board.height() / 10.0);
    }
    const QColor chalk(0xf4, 0xf1, 0xe6);
    p.setPen(chalk);
    const QFont title = fontOf(h / 10, true);
    p.setFont(title);
    // The title is centred h / 30 below the board's top edge.
    p.drawText(board.adjusted(0, h / 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop, caption);
    const QFont body = fontOf(h / 17);
    p.setFont(body);
    const int lineHeight = QFontMetrics(body).height() + h / 60;
    // The body starts below the title with a gap of h / 30 above and below it. y is then advanced
    // by lineHeight per line, so after the loop it marks the end of the text.
    int y = board.top() + h / 30 + QFontMetrics(title).height() + h / 30;
    // Empty text falls back to the caption, and at most four lines are drawn. The width leaves w /
    // 12 on each side, matching the x offset where each line starts.
    const QStringList lines = wrapped(text.isEmpty() ? caption : text, body, board.width() - w / 6, 4);
    for (int i = 0; i < lines.size(); ++i, y += lineHeight)
        p.drawText(board.left() + w / 12, y + QFontMetrics(body).ascent(), lines[i]);
    // A chalk diagram: an arrow from the first point to the last.
    QPen pen(QColor(0xf5, 0xd7, 0x6e), qMax(2, w / 160));
    p.setPen(pen);
    // The arrow sits just under the last text line, but qMin keeps it at least h / 10 above the
    // board's bottom when the text runs long.
    const int ay = qMin(board.bottom() - h / 10, y + h / 40);
    p.drawLine(board.left() + w / 8, ay, board.right() - w / 6, ay);
    // The two head strokes go back w / 40 from the tip and up or down h / 40.
    p.drawLine(board.right() - w / 6, ay, board.right() - w / 6 - w / 40, ay - h / 40);
    p.drawLine(board.right() - w / 6, ay, board.right() - w / 6 - w / 40, ay + h / 40);
    // The chalk tray and a stick of chalk.
    p.fillRect(0, h - h / 14, w, h / 14, QColor(0x6e, 0x45, 0x20));
    // The chalk stick is laid on the top edge of the tray, two thirds of the way across.
    p.fillRect(w * 2 / 3, h - h / 14 - h / 60, w / 14, h / 60 + 2, chalk);
}

// Parameters of a sheet for turnedPage: the desk colour, the tilt, the sheet's share of the
// picture, the shadow's alpha and the paper colour.
struct Page {
    QColor desk;
    qreal tilt;        // at most this many degrees either way
    QSizeF share;      // of the picture's width and height
    int shadowAlpha;
    QColor paper;
};

// A sheet lying on a desk, slightly turned as a phone photo would catch it, with its shadow. The
// painter is left turned and centred on the sheet (restored by the caller), and the sheet's
// rectangle in those coordinates is returned.
QRectF turnedPage(QPainter& p, QSize s, QRandomGenerator& rng, const Page& look)
{
    const int w = s.width(), h = s.height();
    // The desk is filled before the transform, so it covers the whole picture whatever the tilt.
    p.fillRect(0, 0, w, h, look.desk);
    // This save has no restore here. drawNotebook and drawComposition each end with p.restore(),
    // which undoes the translation and rotation.
    p.save();
    p.translate(w / 2.0, h / 2.0);
    // bounded with a double returns a value in [0, 2 * tilt), so the angle falls in [-tilt, tilt).
    // With tilt 2 the sheet turns up to 2 degrees either way.
    p.rotate(-look.tilt + rng.bounded(2 * look.tilt));
    // The sheet is centred on the origin because the painter was moved to the picture's centre. A
    // share of 0.84 on a 480-wide picture gives a sheet 403.2 wide from -201.6 to 201.6.
    const QRectF page(-w * look.share.width() / 2, -h * look.share.height() / 2, w * look.share.width(), h * look.share.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, look.shadowAlpha));
    // The shadow is drawn first, offset 4 and 5 pixels, so the paper covers it except along the
    // right and bottom edges.
    p.drawRect(page.translated(4, 5));
    p.setBrush(look.paper);
    p.drawRect(page);
    return page;
}

void drawNotebook(QPainter& p, QSize s, const QString& caption, const QString& text, QRandomGenerator& rng)
{
    const int w = s.width(), h = s.height();
    // Sets a dark desk, up to 2 degrees of tilt, a sheet 84% wide and 90% high, shadow alpha 60
    // and cream paper.
    const QRectF page = turnedPage(p, s, rng, {QColor(0x6b, 0x5b, 0x4b), 2.0, {0.84, 0.9}, 60, QColor(0xfb, 0xf8, 0xef)});
    const QFont body = fontOf(h / 18);
    const QFontMetrics fm(body);
    // Rule spacing is 1.35 font heights, so the ruled lines and the text lines share one pitch.
    const qreal lineHeight = fm.height() * 1.35;
    p.setPen(QPen(QColor(0x9c, 0xc3, 0xe6), 1));
    // Ruling starts 1.8 line heights below the sheet's top, leaving a band for the caption, and
    // stops 4 px above the sheet's bottom.
    for (qreal y = page.top() + lineHeight * 1.8; y < page.bottom() - 4; y += lineHeight)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    p.setPen(QPen(QColor(0xe5, 0x8e, 0x8e), 1));
    // A margin line runs at a tenth of the sheet's width, and the text starts just right of it at
    // 13%.
    p.drawLine(QPointF(page.left() + page.width() * 0.1, page.top()), QPointF(page.left() + page.width() * 0.1, page.bottom()));
    // Handwriting in blue ink.
    p.setPen(QColor(0x1f, 0x3a, 0x8a));
    p.setFont(fontOf(h / 15, true));
    // The caption is centred in the unruled band at the top of the sheet.
    p.drawText(QRectF(page.left(), page.top() + 4, page.width(), lineHeight * 1.6), Qt::AlignCenter, caption);
    p.setFont(body);
    // The line count is the ruled area divided by the line height, rounded down: a sheet 10 line
    // heights tall gives (10 - 1.8) = 8.2, so 8 lines.
    const int maxLines = int((page.height() - lineHeight * 1.8) / lineHeight);
    const QStringList lines = wrapped(text.isEmpty() ? caption : text, body, int(page.width() * 0.82), maxLines);
    // y starts at the first ruled line less the descent and 2 px, and it grows before each draw.
    // Each baseline therefore falls so that descenders end 2 px above the next ruled line.
    qreal y = page.top() + lineHeight * 1.8 - fm.descent() - 2;
    for (const QString& line : lines) {
        y += lineHeight;
        p.drawText(QPointF(page.left() + page.width() * 0.13, y), line);
    }
    // The teacher's red tick.
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), qMax(2, w / 120), Qt::SolidLine, Qt::RoundCap));
    // The tick is anchored 16% of the width and 14% of the height in from the sheet's lower right
    // corner.
    const QPointF t(page.right() - page.width() * 0.16, page.bottom() - page.height() * 0.14);
    p.drawLine(t, t + QPointF(w / 40.0, h / 30.0));
    // A short stroke runs down and right, then a longer one goes up and right from its end.
    p.drawLine(t + QPointF(w / 40.0, h / 30.0), t + QPointF(w / 14.0, -h / 18.0));
    // Pairs with the save in turnedPage and returns the painter to picture coordinates.
    p.restore();
}

// Uses only the caption. The text is not passed here, so the scene is the same for any text and
// varies only with the seed.
void drawLandscape(QPainter& p, QSize s, const QString& caption, QRandomGenerator& rng)
{
    const int w = s.width(), h = s.height();
    // The sky gradient ends at 65% of the height. Below that the fill keeps the last colour, since
    // a QLinearGradient pads by default.
    QLinearGradient sky(0, 0, 0, h * 0.65);
    sky.setColorAt(0, QColor(0x7f, 0xb8, 0xe8));
    sky.setColorAt(1, QColor(0xf6, 0xe3, 0xc0));
    p.fillRect(0, 0, w, h, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf9, 0xc2, 0x4a));
    // The sun's x is drawn from 65% to 85% of the width.
    p.drawEllipse(QPointF(w * (0.65 + rng.bounded(0.2)), h * 0.2), h * 0.08, h * 0.08);
    // Far and near hills in autumn colours.
    const QColor hills[] = {QColor(0x9b, 0xa8, 0x7a), QColor(0xc9, 0x8b, 0x3c), QColor(0xa8, 0x5a, 0x2a)};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath path;
        // The three layers have bases at 50%, 62% and 74% of the height. They are painted back to
        // front, so the nearer hills cover the farther ones.
        const qreal base = h * (0.5 + layer * 0.12);
        path.moveTo(0, h);
        path.lineTo(0, base);
        // The far layer gets 3 bumps, the next 4 and the nearest 5, so the nearer hills look
        // busier.
        const int peaks = 3 + layer;
        for (int i = 0; i <= peaks; ++i) {
            const qreal x = w * i / qreal(peaks);
            // Each curve ends at the base line at x. Its control point lies half a bump to the
            // left and is raised by 8% to 20% of the height, so each crest differs.
            path.quadTo(x - w / (2.0 * peaks), base - h * (0.08 + rng.bounded(0.12)), x, base);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(hills[layer]);
        p.drawPath(path);
    }
    // Clouds, and a stone path winding up to a cottage on the hill.
    p.setBrush(QColor(255, 255, 255, 210));
    for (int i = 0; i < 3; ++i) {
        // Three clouds spaced about 30% of the width apart, each made of two overlapping ellipses.
        const QPointF c(w * (0.12 + 0.3 * i + rng.bounded(0.08)), h * (0.12 + rng.bounded(0.1)));
        p.drawEllipse(c, w * 0.06, h * 0.03);
        p.drawEllipse(c + QPointF(w * 0.04, -h * 0.015), w * 0.045, h * 0.03);
    }
    QPainterPath track;
    track.moveTo(w * 0.35, h);
    // The track runs from the bottom edge at 35% of the width and bends to end just below the
    // cottage at (58%, 56%).
    track.cubicTo(w * 0.6, h * 0.85, w * 0.3, h * 0.72, w * 0.58, h * 0.56);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd9, 0xcf, 0xbf), qMax(3, w / 60), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(track);
    p.setPen(Qt::NoPen);
    // The cottage's wall stands on this point, and the roof triangle rises from 5% to 9% of the
    // height above it.
    const QPointF home(w * 0.6, h * 0.54);
    p.setBrush(QColor(0xf1, 0xe6, 0xd2));
    p.drawRect(QRectF(home.x() - w * 0.035, home.y() - h * 0.05, w * 0.07, h * 0.05));
    p.setBrush(QColor(0x8a, 0x3b, 0x1a));
    p.drawPolygon(QPolygonF({home + QPointF(-w * 0.045, -h * 0.05), home + QPointF(0, -h * 0.09), home + QPointF(w * 0.045, -h * 0.05)}));
    // A few trees.
    for (int i = 0; i < 5; ++i) {
        // Five trees spaced a fifth of the width apart with a small random shift, their bases
        // between 80% and 88% of the height.
        const qreal x = w * (0.08 + 0.2 * i + rng.bounded(0.05));
        const qreal y = h * (0.8 + rng.bounded(0.08));
        p.setBrush(QColor(0x5a, 0x3a, 0x1e));
        p.drawRect(QRectF(x - w / 160.0, y - h * 0.08, w / 80.0, h * 0.08));
        // The hue falls between 20 and 49, which gives the crowns autumn oranges.
        p.setBrush(QColor::fromHsv(20 + int(rng.bounded(30)), 200, 210));
        p.drawEllipse(QPointF(x, y - h * 0.11), w * 0.04, h * 0.06);
    }
    // The title on a ribbon, as in a book's illustration.
    const QFont title = fontOf(h / 13, true);
    p.setFont(title);
    // The ribbon is as wide as the caption plus w / 12 of padding and is centred across the
    // picture.
    const int tw = QFontMetrics(title).horizontalAdvance(caption) + w / 12;
    const QRect ribbon((w - tw) / 2, h / 24, tw, QFontMetrics(title).height() + h / 40);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawRoundedRect(ribbon, 6, 6);
    p.setPen(QColor(0x5a, 0x2e, 0x0e));
    p.drawText(ribbon, Qt::AlignCenter, caption);
}

// The colours come from the seed itself, not from a generator, so a card's hue is seed % 360.
void drawTitleCard(QPainter& p, QSize s, const QString& caption, const QString& text, uint seed)
{
    const int w = s.width(), h = s.height();
    const int hue = int(seed % 360);
    // Flat colours: a lesson has a card per work, and flat ones keep each a few kilobytes.
    p.fillRect(0, 0, w, h, QColor::fromHsv(hue, 150, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(w * 0.85, h * 0.15), w * 0.3, w * 0.3);
    p.drawEllipse(QPointF(w * 0.1, h * 0.95), w * 0.22, w * 0.22);
    p.setPen(Qt::white);
    // The largest title that fits in three lines inside the margins: a tile shows the card
    // whole, so nothing of it may run off the edge.
    const int side = qMin(w, h);
    // The room is 84% of the width. On a 240-pixel card that is 201 pixels per line.
    const int room = w * 84 / 100;
    QFont title = fontOf(side / 7, true);
    QStringList lines;
    // Tries pixel sizes from side / 7 down in steps of 2 and keeps the first that fits. On a 240 x
    // 240 card that is 34, 32 and so on down to 10. If none fits, the last size tried stays.
    for (int px = side / 7; px >= 10; px -= 2) {
        title = fontOf(px, true);
        // Asks for up to four lines, so a fourth line signals that the caption does not fit in
        // three.
        lines = wrapped(caption, title, room, 4);
        const QFontMetrics fm(title);
        bool fits = lines.size() <= 3;
        // Each line is also measured, because a single unbreakable run can be wider than the
        // layout width.
        for (const QString& line : lines)
            fits = fits && fm.horizontalAdvance(line) <= room;
        // A fit also needs the lines to take no more than 60% of the card's height.
        if (fits && fm.height() * int(lines.size()) <= h * 6 / 10)
            break;
    }
    p.setFont(title);
    const int th = QFontMetrics(title).height();
    const QFont small = fontOf(qMax(10, side / 14));
    // Space for the subtitle (its height plus a quarter title line) is reserved only when there is
    // text, so a bare title is centred on its own.
    const int sh = text.isEmpty() ? 0 : QFontMetrics(small).height() + th / 4;
    int y = (h - th * int(lines.size()) - sh) / 2;
    for (const QString& line : lines.mid(0, 3)) {
        p.drawText(QRect(0, y, w, th), Qt::AlignCenter, line);
        y += th;
    }
    if (!text.isEmpty()) {
        p.setFont(small);
        // The subtitle is cut with an ellipsis to one line of the middle five sixths of the width.
        p.drawText(QRect(w / 12, y + th / 4, w - w / 6, QFontMetrics(small).height()), Qt::AlignCenter,
                   QFontMetrics(small).elidedText(text, Qt::ElideRight, w - w / 6));
    }
}

// A composition handed in on squared paper: rows of squares, each character in its own, the
// first line of each paragraph indented two squares, as pupils are taught to write.
void drawComposition(QPainter& p, QSize s, const QString& caption, const QString& text, QRandomGenerator& rng)
{
    const int w = s.width();
    // Sets a slightly different desk, up to 1.5 degrees of tilt, and a sheet 90% wide and 92%
    // high.
    const QRectF page = turnedPage(p, s, rng, {QColor(0x7a, 0x66, 0x52), 1.5, {0.9, 0.92}, 70, QColor(0xfd, 0xfb, 0xf3)});
    const int columns = 14;
    // Fourteen squares span 90% of the sheet's width. On the default 480 x 480 the sheet is 432
    // wide, so each square is about 27.8 px.
    const qreal cell = page.width() * 0.9 / columns;
    const qreal gap = cell * 0.35;
    const qreal left = page.left() + (page.width() - cell * columns) / 2;
    const qreal top = page.top() + cell * 0.8;
    // Counts the rows that fit below the top margin, leaving half a square at the bottom. At 480 x
    // 480 that is (441.6 - 22.2 - 13.9) / 37.5, about 10.8, so 10 rows.
    const int rows = int((page.bottom() - top - cell * 0.5) / (cell + gap));
    const QColor grid(0x7c, 0xb3, 0x8a);
    p.setPen(QPen(grid, 1));
    p.setBrush(Qt::NoBrush);
    for (int r = 0; r < rows; ++r) {
        const qreal y = top + r * (cell + gap);
        p.drawRect(QRectF(left, y, cell * columns, cell));
        for (int c = 1; c < columns; ++c)
            p.drawLine(QPointF(left + c * cell, y), QPointF(left + c * cell, y + cell));
    }
    // The words: the title centred in the first row, then the text, paragraph by paragraph.
    QList<QPair<int, QString>> placed;  // (square index, character)
    // The heading is cut to 12 characters so at least one square stays free on each side.
    // headStart centres it: a 4-character caption starts at square 5.
    const QString heading = caption.left(columns - 2);
    const int headStart = (columns - int(heading.size())) / 2;
    for (int i = 0; i < heading.size(); ++i)
        placed.append({headStart + i, heading.mid(i, 1)});
    // Indices count squares row by row, so 14 is the first square of the second row, where the
    // body starts.
    int at = columns;
    // A doubled ellipsis becomes one, so it takes one square. Text is split on newlines into
    // paragraphs, and empty lines are dropped.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("……"), QStringLiteral("…")).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& paragraph : paragraphs) {
        // Rounds up to the next row start, then indents two squares. At 14 this gives 16. At 30 it
        // gives (43 / 14) * 14 + 2 = 44, which is the third square of row 3.
        at = (at + columns - 1) / columns * columns + 2;
        for (const QChar ch : paragraph.trimmed()) {
            // Spaces take no square, so only visible characters advance the index.
            if (ch.isSpace())
                continue;
            placed.append({at++, QString(ch)});
        }
    }
    p.setPen(QColor(0x23, 0x2b, 0x4a));
    const QFont ink = fontOf(int(cell * 0.72));
    p.setFont(ink);
    // Indices grow in order, so the first one past the last row ends the loop and drops the rest
    // of the text.
    for (const auto& [index, ch] : placed) {
        const int r = index / columns, c = index % columns;
        if (r >= rows)
            break;
        // Each character a little off its square's centre and turned, as a hand writes.
        p.save();
        // Each character is moved up to 5% of a square off its centre on each axis.
        p.translate(left + c * cell + cell / 2 + rng.bounded(cell * 0.1) - cell * 0.05,
                    top + r * (cell + gap) + cell / 2 + rng.bounded(cell * 0.1) - cell * 0.05);
        // The rotation falls between -4 and 4 degrees per character.
        p.rotate(rng.bounded(8.0) - 4.0);
        p.drawText(QRectF(-cell / 2, -cell / 2, cell, cell), Qt::AlignCenter, ch);
        p.restore();
    }
    // The teacher's red wavy line under a good sentence, and a grade.
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), qMax(2, w / 200)));
    // The wavy line is drawn only when there are more than three rows. It lies in the gap under
    // the third row.
    if (rows > 3) {
        const qreal y = top + 2 * (cell + gap) + cell + gap * 0.4;
        QPainterPath wave;
        wave.moveTo(left + cell * 2, y);
        for (int i = 0; i < 16; ++i)
            wave.quadTo(left + cell * (2.25 + i * 0.5), y + (i % 2 ? -3 : 3), left + cell * (2.5 + i * 0.5), y);
        p.drawPath(wave);
    }
    p.setFont(fontOf(int(cell * 1.2), true));
    // The grade sits in the sheet's lower right corner, in a bold font 1.2 squares high.
    p.drawText(QRectF(page.right() - cell * 3, page.bottom() - cell * 2.2, cell * 2.5, cell * 1.8), Qt::AlignCenter, QStringLiteral("优"));
    // Pairs with the save in turnedPage.
    p.restore();
}

// The subject a textbook's name holds ("人教版数学三年级上册" is 数学), its grade and its term.
struct BookTitle {
    // Each field is empty when its part is absent, except subject, which bookTitle fills in.
    QString publisher, subject, grade, term;
};

// Every group in the pattern is optional and anchored at the start, so the match always succeeds.
// "人教版数学三年级上册" yields 人教版, 数学, 三年级 and 上册.
BookTitle bookTitle(const QString& name)
{
    // Built once and reused. The lazy ".*?版" stops at the first 版, and "(.年级)" takes one character
    // before 年级.
    static const QRegularExpression re(QStringLiteral("^(.*?版)?\\s*(语文|数学|英语|科学|音乐|美术|道德与法治)?\\s*(.年级)?\\s*(上册|下册)?"));
    const auto m = re.match(name);
    BookTitle t{m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
    // When the name holds none of the seven subjects, the first four characters of the name stand
    // in as the subject drawn on the cover.
    if (t.subject.isEmpty())
        t.subject = name.left(4);
    return t;
}

void drawCover(QPainter& p, QSize s, const QString& caption)
{
    const int w = s.width(), h = s.height();
    const BookTitle t = bookTitle(caption);
    // The hue follows the subject: 150, 210, 25 and 275 for the four named ones, and 340 for any
    // other subject.
    const int hue = t.subject == u"语文" ? 150 : t.subject == u"数学" ? 210 : t.subject == u"英语" ? 25 : t.subject == u"科学" ? 275 : 340;
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor::fromHsv(hue, 90, 235));
    g.setColorAt(1, QColor::fromHsv(hue, 200, 170));
    p.fillRect(0, 0, w, h, g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    // A white panel from 9% to 36% of the height holds the subject's name.
    p.drawRoundedRect(QRectF(w * 0.1, h * 0.09, w * 0.8, h * 0.27), 8, 8);
    p.setPen(QColor::fromHsv(hue, 220, 120));
    p.setFont(fontOf(int(h * 0.17), true));
    p.drawText(QRectF(w * 0.1, h * 0.09, w * 0.8, h * 0.27), Qt::AlignCenter, t.subject);
    // What the subject is about, drawn under its name.
    p.setPen(Qt::NoPen);
    // The drawing area for the subject runs from 42% to 80% of the height.
    const QRectF art(w * 0.12, h * 0.42, w * 0.76, h * 0.38);
    if (t.subject == u"数学") {
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(QRectF(art.left(), art.top() + art.height() * 0.55, art.width(), art.height() * 0.22), 3, 3);
        p.setPen(QPen(QColor::fromHsv(hue, 220, 120), 1.5));
        for (int i = 0; i <= 10; ++i) {
            const qreal x = art.left() + 4 + i * (art.width() - 8) / 10;
            // There are eleven ticks. Those at 0, 5 and 10 are longer because i % 5 is zero there.
            p.drawLine(QPointF(x, art.top() + art.height() * 0.55), QPointF(x, art.top() + art.height() * (i % 5 ? 0.63 : 0.68)));
        }
        p.setPen(Qt::white);
        p.setFont(fontOf(int(h * 0.13), true));
        p.drawText(QRectF(art.left(), art.top(), art.width(), art.height() * 0.5), Qt::AlignCenter, QStringLiteral("1+2=3"));
    } else if (t.subject == u"英语") {
        p.setPen(Qt::white);
        p.setFont(fontOf(int(h * 0.16), true));
        p.drawText(QRectF(art.left(), art.top(), art.width(), art.height() * 0.6), Qt::AlignCenter, QStringLiteral("ABC"));
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(art.center().x(), art.bottom() - art.height() * 0.2), art.width() * 0.18, art.height() * 0.13);
    } else if (t.subject == u"科学") {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        const QPointF c = art.center();
        // Three ellipses turned 0, 60 and 120 degrees about the centre, with a white dot in the
        // middle.
        for (int a = 0; a < 3; ++a) {
            p.save();
            p.translate(c);
            p.rotate(a * 60);
            p.drawEllipse(QPointF(0, 0), art.width() * 0.4, art.height() * 0.16);
            p.restore();
        }
        p.setBrush(Qt::white);
        p.drawEllipse(c, 5, 5);
    } else {
        p.setBrush(QColor(0xf7, 0xe2, 0x7a));
        p.drawEllipse(QPointF(art.right() - art.width() * 0.2, art.top() + art.height() * 0.25), art.height() * 0.16, art.height() * 0.16);
        p.setBrush(QColor::fromHsv(hue, 200, 110));
        QPainterPath hills;
        hills.moveTo(0, art.bottom() + 4);
        hills.lineTo(0, art.bottom() - art.height() * 0.3);
        hills.quadTo(w * 0.3, art.top() + art.height() * 0.2, w * 0.55, art.bottom() - art.height() * 0.35);
        hills.quadTo(w * 0.8, art.top() + art.height() * 0.35, w, art.bottom() - art.height() * 0.2);
        hills.lineTo(w, art.bottom() + 4);
        hills.closeSubpath();
        p.drawPath(hills);
    }
    p.setPen(Qt::white);
    p.setFont(fontOf(int(h * 0.085)));
    // Grade and term are joined by a space. The trim removes that space when one is missing, and
    // the result is empty when both are.
    p.drawText(QRectF(0, h * 0.82, w, h * 0.12), Qt::AlignCenter, (t.grade + u' ' + t.term).trimmed());
    // The publisher goes in a thin band at the very top, only when the pattern found one.
    if (!t.publisher.isEmpty()) {
        p.setFont(fontOf(int(h * 0.06)));
        p.drawText(QRectF(0, h * 0.005, w, h * 0.08), Qt::AlignCenter, t.publisher);
    }
}

// A photo of a lesson: the board with what it is about, the teacher beside it, and the heads
// of the pupils at their desks. The seed varies the room, so that no two look alike.
void drawClassroom(QPainter& p, QSize s, const QString& caption, QRandomGenerator& rng)
{
    // Like drawLandscape, this uses only the caption. Everything else comes from rng in a fixed
    // order, so reordering the draws changes the picture for every seed.
    const int w = s.width(), h = s.height();
    const int hue = int(rng.bounded(360));
    QLinearGradient wall(0, 0, 0, h * 0.7);
    wall.setColorAt(0, QColor::fromHsv(hue, 40, 245));
    wall.setColorAt(1, QColor::fromHsv(hue, 60, 215));
    p.fillRect(0, 0, w, h, wall);
    p.fillRect(QRectF(0, h * 0.7, w, h * 0.3), QColor(0x9b, 0x74, 0x4b));
    p.setPen(Qt::NoPen);
    // A window on one side or the other.
    const bool windowLeft = rng.bounded(2) == 0;
    const QRectF window(windowLeft ? w * 0.03 : w * 0.82, h * 0.12, w * 0.15, h * 0.3);
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawRect(window.adjusted(-4, -4, 4, 4));
    QLinearGradient sky(window.topLeft(), window.bottomLeft());
    sky.setColorAt(0, QColor(0x8c, 0xc8, 0xf2));
    sky.setColorAt(1, QColor(0xd8, 0xee, 0xfb));
    p.setBrush(sky);
    p.drawRect(window);
    p.setBrush(QColor(0x7c, 0xc5, 0x76));
    p.drawEllipse(QPointF(window.center().x(), window.bottom()), window.width() * 0.45, window.height() * 0.25);
    // The board.
    const QRectF board(w * 0.22, h * 0.1, w * 0.56, h * 0.38);
    p.setBrush(QColor(0x6b, 0x4f, 0x31));
    p.drawRect(board.adjusted(-6, -6, 6, 6));
    // The board is one of two greens or blues, chosen by one draw.
    p.setBrush(rng.bounded(2) ? QColor(0x2f, 0x5d, 0x46) : QColor(0x2b, 0x4a, 0x5e));
    p.drawRect(board);
    // The caption is split at its first space: "A B C" puts "A" in large chalk and "B C" below it
    // in yellow. With no space, or a leading one, the whole caption is large.
    const int space = int(caption.indexOf(u' '));
    const QString big = space > 0 ? caption.left(space) : caption;
    const QString small = space > 0 ? caption.mid(space + 1) : QString();
    p.setPen(QColor(0xf4, 0xf1, 0xe6));
    p.setFont(fontOf(int(h * 0.085), true));
    // Both board lines are cut with an ellipsis to 90% of the board's width.
    p.drawText(QRectF(board.left(), board.top() + board.height() * 0.12, board.width(), board.height() * 0.4), Qt::AlignCenter,
               QFontMetrics(p.font()).elidedText(big, Qt::ElideRight, int(board.width() * 0.9)));
    if (!small.isEmpty()) {
        p.setPen(QColor(0xf5, 0xd7, 0x6e));
        p.setFont(fontOf(int(h * 0.06)));
        p.drawText(QRectF(board.left(), board.top() + board.height() * 0.55, board.width(), board.height() * 0.3), Qt::AlignCenter,
                   QFontMetrics(p.font()).elidedText(small, Qt::ElideRight, int(board.width() * 0.9)));
    }
    // The teacher.
    p.setPen(Qt::NoPen);
    const qreal tx = windowLeft ? w * 0.86 : w * 0.12;
    p.setBrush(QColor::fromHsv(int(rng.bounded(360)), 150, 190));
    p.drawRoundedRect(QRectF(tx - w * 0.035, h * 0.42, w * 0.07, h * 0.27), 8, 8);
    p.setBrush(QColor(0xf6, 0xd3, 0xb3));
    p.drawEllipse(QPointF(tx, h * 0.37), h * 0.045, h * 0.045);
    p.setBrush(QColor(0x3a, 0x2a, 0x20));
    // The chord is the upper half of an ellipse around the head, painted as hair.
    p.drawChord(QRectF(tx - h * 0.047, h * 0.32, h * 0.094, h * 0.07), 0, 180 * 16);
    // Two rows of pupils behind their desks, the nearer row larger.
    for (int row = 0; row < 2; ++row) {
        // The far row is at 72% with six smaller heads, the near row at 86% with five larger ones.
        // The far row is painted first, so the near row overlaps it.
        const qreal y = h * (row ? 0.86 : 0.72);
        const qreal r = h * (row ? 0.055 : 0.042);
        const int n = row ? 5 : 6;
        for (int i = 0; i < n; ++i) {
            // Heads are spaced evenly across the width. The near row is shifted a tenth of a slot,
            // and each head moves up to w / 40 more.
            const qreal x = w * (i + 0.5 + (row ? 0.1 : 0)) / n + rng.bounded(w / 40.0);
            p.setBrush(QColor::fromHsv(int(rng.bounded(360)), 140, 210));
            p.drawEllipse(QPointF(x, y + r * 1.6), r * 1.3, r * 1.0);
            p.setBrush(QColor(0x2b, 0x20, 0x18));
            p.drawEllipse(QPointF(x, y), r, r);
        }
        p.setBrush(QColor(0xc8, 0x9b, 0x68));
        // A desk strip is drawn below each row, over the bodies.
        p.drawRect(QRectF(0, y + r * 2.2, w, r * 0.6));
    }
}

// A screen of a learning app as its store page shows it: the phone's status bar, the app's
// title bar, a banner, a list of what it offers (one row per phrase of the text) and a tab bar.
void drawScreenshot(QPainter& p, QSize s, const QString& caption, const QString& text, uint seed)
{
    // The seed only varies the minutes and the progress bars. The layout is scaled from a 390 x
    // 696 reference, the default size for this style.
    const int w = s.width(), h = s.height();
    // Each app its own colour, whatever the address.
    const int hue = int(qHash(caption) % 360);
    const QColor accent = QColor::fromHsv(hue, 190, 230);
    p.fillRect(0, 0, w, h, QColor(0xf4, 0xf5, 0xf7));
    // At the reference height of 696 the status bar is 20 px and the title bar 64 px.
    const int bar = h * 20 / 696;
    const int title = h * 64 / 696;
    p.fillRect(0, 0, w, bar + title, accent);
    p.setPen(Qt::white);
    p.setFont(fontOf(bar * 7 / 10, true));
    p.drawText(QRect(w / 30, 0, w / 3, bar), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("9:41"));
    p.drawText(QRect(w * 2 / 3, 0, w / 3 - w / 30, bar), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("100%"));
    p.setFont(fontOf(title * 4 / 10, true));
    p.drawText(QRect(0, bar, w, title), Qt::AlignCenter, caption);
    // The banner.
    const QRectF banner(w * 0.05, bar + title + h * 0.025, w * 0.9, h * 0.2);
    QLinearGradient g(banner.topLeft(), banner.bottomRight());
    g.setColorAt(0, QColor::fromHsv((hue + 30) % 360, 120, 250));
    g.setColorAt(1, QColor::fromHsv((hue + 330) % 360, 170, 225));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(banner, 12, 12);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(banner.right() - banner.width() * 0.15, banner.center().y()), banner.height() * 0.38, banner.height() * 0.38);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(banner.right() - banner.width() * 0.15, banner.center().y()), banner.height() * 0.2, banner.height() * 0.2);
    // Phrases are split at Chinese and ASCII commas, full stops, semicolons, enumeration commas
    // and exclamation marks.
    static const QRegularExpression phrases(QStringLiteral("[,，。；;、!！]"));
    QStringList rows = QString(text).split(phrases, Qt::SkipEmptyParts);
    for (QString& r : rows)
        r = r.trimmed();
    // Trimming can leave whitespace-only phrases empty, and these are removed.
    rows.removeAll(QString());
    // With no phrase the caption becomes the only row. The fixed extras are then appended until
    // there are four rows: one phrase becomes that phrase plus all three extras, and four or more
    // phrases get none.
    if (rows.isEmpty())
        rows = {caption};
    // What every learning app also has, below what this one offers.
    for (const char* more : {"每日一练", "学习报告", "错题本"})
        if (rows.size() < 4)
            rows.append(QString::fromUtf8(more));
    p.setPen(Qt::white);
    p.setFont(fontOf(int(banner.height() * 0.17), true));
    // The first row becomes the banner's headline, kept clear of the circles on the right third.
    p.drawText(banner.adjusted(banner.width() * 0.06, 0, -banner.width() * 0.35, -banner.height() * 0.3), Qt::AlignLeft | Qt::AlignBottom, rows.first());
    p.setFont(fontOf(int(banner.height() * 0.11)));
    p.drawText(banner.adjusted(banner.width() * 0.06, banner.height() * 0.72, -banner.width() * 0.35, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("今日已学习 %1 分钟").arg(10 + seed % 20));
    // The list: a card per phrase, with its initial in a disc, a progress bar and a button.
    const qreal rowH = h * 0.105;
    qreal y = banner.bottom() + h * 0.03;
    const QFont name = fontOf(int(rowH * 0.22), true);
    // At most four cards are drawn, and drawing stops early if the next card would reach past 90%
    // of the height.
    for (int i = 0; i < 4 && y + rowH < h * 0.9; ++i, y += rowH + h * 0.015) {
        const QString label = rows.value(i % int(rows.size()));
        const QRectF card(w * 0.05, y, w * 0.9, rowH);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 10, 10);
        const QColor tint = QColor::fromHsv((hue + 50 * (i + 1)) % 360, 150, 230);
        p.setBrush(tint);
        const QPointF disc(card.left() + rowH * 0.5, card.center().y());
        p.drawEllipse(disc, rowH * 0.3, rowH * 0.3);
        p.setPen(Qt::white);
        p.setFont(fontOf(int(rowH * 0.28), true));
        // The disc shows the label's first character.
        p.drawText(QRectF(disc.x() - rowH * 0.3, disc.y() - rowH * 0.3, rowH * 0.6, rowH * 0.6), Qt::AlignCenter, label.left(1));
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.setFont(name);
        const QRectF textBox(card.left() + rowH, card.top() + rowH * 0.16, card.width() - rowH * 2.4, rowH * 0.36);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(name).elidedText(label, Qt::ElideRight, int(textBox.width())));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe6, 0xe8, 0xec));
        const QRectF track(textBox.left(), card.top() + rowH * 0.66, textBox.width(), rowH * 0.08);
        p.drawRoundedRect(track, 3, 3);
        p.setBrush(tint);
        // The bar is filled to 25%, 43%, 61% or 79% of the track, chosen by (seed + i) % 4, so
        // neighbouring cards differ.
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * (0.25 + 0.18 * ((seed + i) % 4)), track.height()), 3, 3);
        const QRectF button(card.right() - rowH * 1.25, card.center().y() - rowH * 0.2, rowH * 1.05, rowH * 0.4);
        p.setBrush(accent);
        p.drawRoundedRect(button, rowH * 0.2, rowH * 0.2);
        p.setPen(Qt::white);
        p.setFont(fontOf(int(rowH * 0.18), true));
        p.drawText(button, Qt::AlignCenter, QStringLiteral("开始"));
    }
    // The tab bar.
    const qreal tabTop = h - h * 0.075;
    p.fillRect(QRectF(0, tabTop, w, h - tabTop), Qt::white);
    p.fillRect(QRectF(0, tabTop, w, 1), QColor(0xdd, 0xdd, 0xdd));
    const QStringList tabs = {QStringLiteral("首页"), QStringLiteral("练习"), QStringLiteral("我的")};
    for (int i = 0; i < tabs.size(); ++i) {
        // Only the first tab is coloured, as the selected one.
        const QColor c = i == 0 ? accent : QColor(0x99, 0x99, 0x99);
        const qreal cx = w * (i + 0.5) / tabs.size();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(cx - h * 0.012, tabTop + h * 0.01, h * 0.024, h * 0.024), 4, 4);
        p.setPen(c);
        p.setFont(fontOf(int(h * 0.017)));
        p.drawText(QRectF(cx - w / 6.0, tabTop + h * 0.038, w / 3.0, h * 0.03), Qt::AlignCenter, tabs[i]);
    }
}


// What a word names, drawn in a circle of radius r about c: the animals of the demo's games,
// else the word's first letter on a coloured disc.
void drawThing(QPainter& p, QPointF c, double r, const QString& word)
{
    // Matching is on the lower-cased word, so "Cat" draws the cat.
    const QString w = word.toLower();
    // disc sets only the brush, so the current pen also outlines the shape. The panda relies on
    // this for its face outline.
    const auto disc = [&](QPointF at, double rx, double ry, QColor fill) {
        p.setBrush(fill);
        p.drawEllipse(at, rx, ry);
    };
    // Each pupil gets a white highlight a third of its size, placed up and to the right.
    const auto eyes = [&](double dy, double gap, double size) {
        disc(c + QPointF(-gap, dy), size, size, QColor(0x2b, 0x2b, 0x2b));
        disc(c + QPointF(gap, dy), size, size, QColor(0x2b, 0x2b, 0x2b));
        disc(c + QPointF(-gap + size / 3, dy - size / 3), size / 3, size / 3, Qt::white);
        disc(c + QPointF(gap + size / 3, dy - size / 3), size / 3, size / 3, Qt::white);
    };
    p.setPen(Qt::NoPen);
    if (w == u"cat") {
        const QColor fur(0xf2, 0xa0, 0x3d);
        p.setBrush(fur);
        p.drawPolygon(QPolygonF{c + QPointF(-r * 0.8, -r * 0.2), c + QPointF(-r * 0.7, -r * 1.0), c + QPointF(-r * 0.2, -r * 0.6)});
        p.drawPolygon(QPolygonF{c + QPointF(r * 0.8, -r * 0.2), c + QPointF(r * 0.7, -r * 1.0), c + QPointF(r * 0.2, -r * 0.6)});
        disc(c + QPointF(0, r * 0.05), r * 0.8, r * 0.7, fur);
        eyes(-r * 0.1, r * 0.3, r * 0.1);
        disc(c + QPointF(0, r * 0.18), r * 0.08, r * 0.06, QColor(0xe5, 0x48, 0x6a));
        p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), qMax(1.0, r / 30)));
        for (const double dy : {0.2, 0.32}) {
            p.drawLine(c + QPointF(-r * 0.25, r * dy), c + QPointF(-r * 0.75, r * (dy - 0.05)));
            p.drawLine(c + QPointF(r * 0.25, r * dy), c + QPointF(r * 0.75, r * (dy - 0.05)));
        }
    } else if (w == u"dog") {
        disc(c + QPointF(-r * 0.7, -r * 0.05), r * 0.25, r * 0.55, QColor(0x7a, 0x4a, 0x26));
        disc(c + QPointF(r * 0.7, -r * 0.05), r * 0.25, r * 0.55, QColor(0x7a, 0x4a, 0x26));
        disc(c, r * 0.65, r * 0.7, QColor(0xc8, 0x8a, 0x4e));
        disc(c + QPointF(0, r * 0.3), r * 0.35, r * 0.28, QColor(0xf1, 0xd9, 0xb5));
        eyes(-r * 0.15, r * 0.25, r * 0.09);
        disc(c + QPointF(0, r * 0.2), r * 0.12, r * 0.09, QColor(0x2b, 0x2b, 0x2b));
        disc(c + QPointF(0, r * 0.48), r * 0.09, r * 0.12, QColor(0xe5, 0x48, 0x6a));
    } else if (w == u"bird") {
        disc(c, r * 0.75, r * 0.7, QColor(0xf7, 0xc9, 0x48));
        disc(c + QPointF(r * 0.15, r * 0.2), r * 0.4, r * 0.25, QColor(0xe8, 0xa8, 0x20));
        p.setBrush(QColor(0xf2, 0x60, 0x1e));
        p.drawPolygon(QPolygonF{c + QPointF(-r * 0.6, -r * 0.1), c + QPointF(-r * 1.0, r * 0.02), c + QPointF(-r * 0.6, r * 0.12)});
        disc(c + QPointF(-r * 0.3, -r * 0.2), r * 0.1, r * 0.1, QColor(0x2b, 0x2b, 0x2b));
    } else if (w == u"panda") {
        disc(c + QPointF(-r * 0.6, -r * 0.6), r * 0.25, r * 0.25, QColor(0x22, 0x22, 0x22));
        disc(c + QPointF(r * 0.6, -r * 0.6), r * 0.25, r * 0.25, QColor(0x22, 0x22, 0x22));
        // The outline pen is set just for the face disc and cleared right after, so only the face
        // is outlined.
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), qMax(1.0, r / 25)));
        disc(c, r * 0.8, r * 0.72, Qt::white);
        p.setPen(Qt::NoPen);
        disc(c + QPointF(-r * 0.3, -r * 0.05), r * 0.2, r * 0.15, QColor(0x22, 0x22, 0x22));
        disc(c + QPointF(r * 0.3, -r * 0.05), r * 0.2, r * 0.15, QColor(0x22, 0x22, 0x22));
        disc(c + QPointF(-r * 0.28, -r * 0.07), r * 0.06, r * 0.06, Qt::white);
        disc(c + QPointF(r * 0.28, -r * 0.07), r * 0.06, r * 0.06, Qt::white);
        disc(c + QPointF(0, r * 0.25), r * 0.1, r * 0.07, QColor(0x22, 0x22, 0x22));
    } else if (w == u"monkey") {
        disc(c + QPointF(-r * 0.75, 0), r * 0.25, r * 0.25, QColor(0x8b, 0x5a, 0x2b));
        disc(c + QPointF(r * 0.75, 0), r * 0.25, r * 0.25, QColor(0x8b, 0x5a, 0x2b));
        disc(c, r * 0.7, r * 0.72, QColor(0x8b, 0x5a, 0x2b));
        disc(c + QPointF(0, r * 0.15), r * 0.5, r * 0.45, QColor(0xf1, 0xd0, 0xa8));
        eyes(-r * 0.05, r * 0.2, r * 0.08);
        p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), qMax(1.0, r / 25)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c + QPointF(-r * 0.2, r * 0.15), QSizeF(r * 0.4, r * 0.25)), 200 * 16, 140 * 16);
    } else if (w == u"elephant") {
        disc(c + QPointF(-r * 0.6, -r * 0.05), r * 0.4, r * 0.5, QColor(0x9a, 0xa6, 0xb4));
        disc(c + QPointF(r * 0.6, -r * 0.05), r * 0.4, r * 0.5, QColor(0x9a, 0xa6, 0xb4));
        disc(c + QPointF(0, -r * 0.1), r * 0.5, r * 0.55, QColor(0xb4, 0xbe, 0xca));
        p.setBrush(QColor(0xb4, 0xbe, 0xca));
        p.drawRoundedRect(QRectF(c + QPointF(-r * 0.13, r * 0.1), QSizeF(r * 0.26, r * 0.8)), r * 0.12, r * 0.12);
        eyes(-r * 0.2, r * 0.22, r * 0.07);
    } else {
        // The colour is chosen from four by qHash(word) % 4. The letter is the first character
        // upper-cased, and an empty word shows a plain disc.
        static const QColor colours[] = {QColor(0x2f, 0x7f, 0xd8), QColor(0x3c, 0x8d, 0x6e), QColor(0xe5, 0x48, 0x6a), QColor(0xf2, 0x60, 0x1e)};
        disc(c, r * 0.8, r * 0.8, colours[qHash(w) % 4]);
        p.setPen(Qt::white);
        p.setFont(fontOf(int(r), true));
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, w.left(1).toUpper());
    }
    // Leaves no pen, so a caller drawing after this does not inherit the whisker or outline pen.
    p.setPen(Qt::NoPen);
}

void drawWordPicture(QPainter& p, QSize s, const QString& word)
{
    p.fillRect(0, 0, s.width(), s.height(), QColor(0xf6, 0xf3, 0xea));
    // The radius is 42% of the shorter side: 67.2 on the default 160 x 160.
    const double r = qMin(s.width(), s.height()) * 0.42;
    drawThing(p, QPointF(s.width() / 2.0, s.height() / 2.0), r, word);
}

// A game as its tile shows it: the name on a band at the top, and a drawing of how it is played
// below (matching words and pictures, or choosing the word heard).
void drawGameTile(QPainter& p, QSize s, const QString& caption, const QString& words, uint seed)
{
    // The band colour is seed % 4 from four colours, so different games usually get different
    // bands.
    static const QColor bands[] = {QColor(0x3c, 0x8d, 0x6e), QColor(0x2f, 0x7f, 0xd8), QColor(0xf2, 0x60, 0x1e), QColor(0x8e, 0x5b, 0xc4)};
    const QColor band = bands[seed % 4];
    const double w = s.width(), h = s.height();
    p.fillRect(QRectF(0, 0, w, h), QColor(0xff, 0xfb, 0xef));
    const QFont nameFont = fontOf(int(h * 0.12), true);
    const QStringList lines = wrapped(caption, nameFont, int(w * 0.9), 2);
    // The band grows with the name, which wraps to one or two lines.
    const double bandHeight = h * 0.06 + lines.size() * QFontMetricsF(nameFont).height();
    p.fillRect(QRectF(0, 0, w, bandHeight), band);
    p.setPen(Qt::white);
    p.setFont(nameFont);
    p.drawText(QRectF(0, h * 0.03, w, bandHeight), Qt::AlignHCenter | Qt::AlignTop, lines.join(u'\n'));
    // Words are split on spaces and padded with empty strings to at least three, so list[0] to
    // list[2] always exist.
    QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    while (list.size() < 3)
        list.append(QString());
    // The space from the band to 96% of the height is shared by three equal rows.
    const double top = bandHeight + h * 0.05, bottom = h * 0.96, row = (bottom - top) / 3;
    const QFont wordFont = fontOf(int(row * 0.42), true);
    // A caption containing 听 gets the listening layout. Any other caption gets the matching
    // layout.
    if (caption.contains(QStringLiteral("听"))) {
        // A loudspeaker with its sound, and three words to choose from, one ticked.
        const QPointF speaker(w * 0.2, top + row * 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRect(QRectF(speaker.x() - row * 0.25, speaker.y() - row * 0.15, row * 0.2, row * 0.3));
        p.drawPolygon(QPolygonF{speaker + QPointF(-row * 0.05, -row * 0.15), speaker + QPointF(row * 0.2, -row * 0.4),
                                speaker + QPointF(row * 0.2, row * 0.4), speaker + QPointF(-row * 0.05, row * 0.15)});
        p.setPen(QPen(band, qMax(1.5, row / 14), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i)
            p.drawArc(QRectF(speaker.x() + row * 0.1 - row * 0.2 * i, speaker.y() - row * 0.2 * i, row * 0.4 * i, row * 0.4 * i), -45 * 16, 90 * 16);
        // The picture shows the first word. The highlighted first chip holds that word as the
        // answer, and the second chip holds the next word.
        drawThing(p, QPointF(w * 0.72, top + row * 0.5), row * 0.5, list[0]);
        for (int i = 0; i < 2; ++i) {
            const QRectF chip(w * 0.08, top + row * (1.1 + i), w * 0.84, row * 0.8);
            p.setPen(QPen(i == 0 ? band : QColor(0xcc, 0xcc, 0xcc), qMax(1.0, row / 20)));
            p.setBrush(i == 0 ? band.lighter(180) : Qt::white);
            p.drawRoundedRect(chip, row * 0.2, row * 0.2);
            p.setPen(QColor(0x33, 0x33, 0x33));
            p.setFont(wordFont);
            p.drawText(chip, Qt::AlignCenter, i == 0 ? list[0] : list[1]);
        }
        return;
    }
    // Words on the left, pictures on the right, joined across.
    const int order[] = {1, 2, 0};
    p.setPen(QPen(band, qMax(1.5, row / 14), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(w * 0.5, top + row * (i + 0.5)), QPointF(w * 0.68, top + row * (order[i] + 0.5)));
    for (int i = 0; i < 3; ++i) {
        const QRectF chip(w * 0.05, top + row * (i + 0.12), w * 0.45, row * 0.76);
        p.setPen(QPen(band, qMax(1.0, row / 20)));
        p.setBrush(Qt::white);
        p.drawRoundedRect(chip, row * 0.2, row * 0.2);
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.setFont(wordFont);
        p.drawText(chip, Qt::AlignCenter, list[i]);
        drawThing(p, QPointF(w * 0.8, top + row * (order[i] + 0.5)), row * 0.45, list[i]);
    }
}

} // namespace

// Address prefixes are checked before caption words, so a files/words/ address always draws a word
// picture. Among captions the order decides: "秋天的作文" hits Composition before Landscape, and
// anything unmatched is a Notebook.
DemoPictures::Style DemoPictures::styleFor(const QString& path, const QString& caption)
{
    if (path.startsWith(QStringLiteral("pages/")))
        return TitleCard;
    if (path.startsWith(QStringLiteral("files/covers/")))
        return Cover;
    if (path.startsWith(QStringLiteral("files/classes/")))
        return Classroom;
    if (path.startsWith(QStringLiteral("files/screens/")))
        return Screenshot;
    if (path.startsWith(QStringLiteral("files/words/")))
        return WordPicture;
    // The English word is matched in any case, and the Chinese one exactly.
    if (caption.contains(QStringLiteral("板书")) || caption.contains(QStringLiteral("board"), Qt::CaseInsensitive))
        return Blackboard;
    if (caption.contains(QStringLiteral("作文")))
        return Composition;
    // The first listed character found in the caption makes it a landscape. 图 alone is enough, so
    // any caption containing it matches.
    for (const char* word : {"插图", "山", "景", "风", "秋", "图"})
        if (caption.contains(QString::fromUtf8(word)))
            return Landscape;
    return Notebook;
}

QSize DemoPictures::sizeFor(Style style, QSize asked)
{
    // A valid asked size, with non-negative width and height, always wins over the style's
    // default.
    if (asked.isValid())
        return asked;
    switch (style) {
    case Cover:
        return QSize(120, 160);  // a 35 x 38 point cover, drawn to fit
    case Screenshot:
        return QSize(390, 696);  // a portrait tile of 195 x 348 points
    case Composition:
        return QSize(480, 480);  // the square a hand-in's picture is shown in
    case TitleCard:
        return QSize(240, 240);  // a square tile of the works' grid
    case GameTile:
        return QSize(80, 87);  // a game tile shows its picture as it comes
    case WordPicture:
        return QSize(160, 160);
    // Blackboard, Notebook, Landscape and Classroom all share the 480 x 360 default.
    default:
        return QSize(480, 360);
    }
}

QImage DemoPictures::draw(Style style, QSize size, const QString& caption, const QString& text, uint seed)
{
    // RGB32 has no alpha, so every picture is opaque, and the white fill shows where a style
    // paints nothing.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // One generator per call, seeded from seed, so each picture is the same on every run.
    // TitleCard, Screenshot and GameTile take the seed itself instead of the generator.
    QRandomGenerator rng(seed);
    switch (style) {
    case Blackboard:
        drawBlackboard(p, size, caption, text, rng);
        break;
    case Notebook:
        drawNotebook(p, size, caption, text, rng);
        break;
    case Landscape:
        drawLandscape(p, size, caption, rng);
        break;
    case TitleCard:
        drawTitleCard(p, size, caption, text, seed);
        break;
    case Composition:
        drawComposition(p, size, caption, text, rng);
        break;
    case Cover:
        drawCover(p, size, caption);
        break;
    case Classroom:
        drawClassroom(p, size, caption, rng);
        break;
    case Screenshot:
        drawScreenshot(p, size, caption, text, seed);
        break;
    case GameTile:
        drawGameTile(p, size, caption, text, seed);
        break;
    case WordPicture:
        // For a word picture the caption is the word to draw, and the text is not used.
        drawWordPicture(p, size, caption);
        break;
    }
    return image;
}
