#include "DemoPictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextLayout>

namespace {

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
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines; line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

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
        p.setBrush(QColor(255, 255, 255, 10 + int(rng.bounded(12))));
        p.drawEllipse(QPointF(board.left() + rng.bounded(board.width()), board.top() + rng.bounded(board.height())),
                      board.width() / 6.0, board.height() / 10.0);
    }
    const QColor chalk(0xf4, 0xf1, 0xe6);
    p.setPen(chalk);
    const QFont title = fontOf(h / 10, true);
    p.setFont(title);
    p.drawText(board.adjusted(0, h / 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop, caption);
    const QFont body = fontOf(h / 17);
    p.setFont(body);
    const int lineHeight = QFontMetrics(body).height() + h / 60;
    int y = board.top() + h / 30 + QFontMetrics(title).height() + h / 30;
    const QStringList lines = wrapped(text.isEmpty() ? caption : text, body, board.width() - w / 6, 4);
    for (int i = 0; i < lines.size(); ++i, y += lineHeight)
        p.drawText(board.left() + w / 12, y + QFontMetrics(body).ascent(), lines[i]);
    // A chalk diagram: an arrow from the first point to the last.
    QPen pen(QColor(0xf5, 0xd7, 0x6e), qMax(2, w / 160));
    p.setPen(pen);
    const int ay = qMin(board.bottom() - h / 10, y + h / 40);
    p.drawLine(board.left() + w / 8, ay, board.right() - w / 6, ay);
    p.drawLine(board.right() - w / 6, ay, board.right() - w / 6 - w / 40, ay - h / 40);
    p.drawLine(board.right() - w / 6, ay, board.right() - w / 6 - w / 40, ay + h / 40);
    // The chalk tray and a stick of chalk.
    p.fillRect(0, h - h / 14, w, h / 14, QColor(0x6e, 0x45, 0x20));
    p.fillRect(w * 2 / 3, h - h / 14 - h / 60, w / 14, h / 60 + 2, chalk);
}

void drawNotebook(QPainter& p, QSize s, const QString& caption, const QString& text, QRandomGenerator& rng)
{
    const int w = s.width(), h = s.height();
    p.fillRect(0, 0, w, h, QColor(0x6b, 0x5b, 0x4b));  // the desk under the page
    // The page, slightly turned as a phone photo would catch it.
    p.save();
    p.translate(w / 2.0, h / 2.0);
    p.rotate(-2.0 + rng.bounded(4.0));
    const QRectF page(-w * 0.42, -h * 0.45, w * 0.84, h * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRect(page.translated(4, 5));
    p.setBrush(QColor(0xfb, 0xf8, 0xef));
    p.drawRect(page);
    const QFont body = fontOf(h / 18);
    const QFontMetrics fm(body);
    const qreal lineHeight = fm.height() * 1.35;
    p.setPen(QPen(QColor(0x9c, 0xc3, 0xe6), 1));
    for (qreal y = page.top() + lineHeight * 1.8; y < page.bottom() - 4; y += lineHeight)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    p.setPen(QPen(QColor(0xe5, 0x8e, 0x8e), 1));
    p.drawLine(QPointF(page.left() + page.width() * 0.1, page.top()), QPointF(page.left() + page.width() * 0.1, page.bottom()));
    // Handwriting in blue ink.
    p.setPen(QColor(0x1f, 0x3a, 0x8a));
    p.setFont(fontOf(h / 15, true));
    p.drawText(QRectF(page.left(), page.top() + 4, page.width(), lineHeight * 1.6), Qt::AlignCenter, caption);
    p.setFont(body);
    const int maxLines = int((page.height() - lineHeight * 1.8) / lineHeight);
    const QStringList lines = wrapped(text.isEmpty() ? caption : text, body, int(page.width() * 0.82), maxLines);
    qreal y = page.top() + lineHeight * 1.8 - fm.descent() - 2;
    for (const QString& line : lines) {
        y += lineHeight;
        p.drawText(QPointF(page.left() + page.width() * 0.13, y), line);
    }
    // The teacher's red tick.
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), qMax(2, w / 120), Qt::SolidLine, Qt::RoundCap));
    const QPointF t(page.right() - page.width() * 0.16, page.bottom() - page.height() * 0.14);
    p.drawLine(t, t + QPointF(w / 40.0, h / 30.0));
    p.drawLine(t + QPointF(w / 40.0, h / 30.0), t + QPointF(w / 14.0, -h / 18.0));
    p.restore();
}

void drawLandscape(QPainter& p, QSize s, const QString& caption, QRandomGenerator& rng)
{
    const int w = s.width(), h = s.height();
    QLinearGradient sky(0, 0, 0, h * 0.65);
    sky.setColorAt(0, QColor(0x7f, 0xb8, 0xe8));
    sky.setColorAt(1, QColor(0xf6, 0xe3, 0xc0));
    p.fillRect(0, 0, w, h, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf9, 0xc2, 0x4a));
    p.drawEllipse(QPointF(w * (0.65 + rng.bounded(0.2)), h * 0.2), h * 0.08, h * 0.08);
    // Far and near hills in autumn colours.
    const QColor hills[] = {QColor(0x9b, 0xa8, 0x7a), QColor(0xc9, 0x8b, 0x3c), QColor(0xa8, 0x5a, 0x2a)};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath path;
        const qreal base = h * (0.5 + layer * 0.12);
        path.moveTo(0, h);
        path.lineTo(0, base);
        const int peaks = 3 + layer;
        for (int i = 0; i <= peaks; ++i) {
            const qreal x = w * i / qreal(peaks);
            path.quadTo(x - w / (2.0 * peaks), base - h * (0.08 + rng.bounded(0.12)), x, base);
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(hills[layer]);
        p.drawPath(path);
    }
    // A few trees.
    for (int i = 0; i < 5; ++i) {
        const qreal x = w * (0.08 + 0.2 * i + rng.bounded(0.05));
        const qreal y = h * (0.8 + rng.bounded(0.08));
        p.setBrush(QColor(0x5a, 0x3a, 0x1e));
        p.drawRect(QRectF(x - w / 160.0, y - h * 0.08, w / 80.0, h * 0.08));
        p.setBrush(QColor::fromHsv(20 + int(rng.bounded(30)), 200, 210));
        p.drawEllipse(QPointF(x, y - h * 0.11), w * 0.04, h * 0.06);
    }
    // The title on a ribbon, as in a book's illustration.
    const QFont title = fontOf(h / 13, true);
    p.setFont(title);
    const int tw = QFontMetrics(title).horizontalAdvance(caption) + w / 12;
    const QRect ribbon((w - tw) / 2, h / 24, tw, QFontMetrics(title).height() + h / 40);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawRoundedRect(ribbon, 6, 6);
    p.setPen(QColor(0x5a, 0x2e, 0x0e));
    p.drawText(ribbon, Qt::AlignCenter, caption);
}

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
    const QFont title = fontOf(h / 9, true);
    p.setFont(title);
    const QStringList lines = wrapped(caption, title, w * 9 / 10, 2);
    const int th = QFontMetrics(title).height();
    int y = h / 2 - th * int(lines.size()) / 2 - (text.isEmpty() ? 0 : th / 3);
    for (const QString& line : lines) {
        p.drawText(QRect(0, y, w, th), Qt::AlignCenter, line);
        y += th;
    }
    if (!text.isEmpty()) {
        p.setFont(fontOf(h / 16));
        p.drawText(QRect(0, y + th / 4, w, th), Qt::AlignCenter, text);
    }
}

} // namespace

DemoPictures::Style DemoPictures::styleFor(const QString& caption)
{
    if (caption.contains(QStringLiteral("板书")) || caption.contains(QStringLiteral("board"), Qt::CaseInsensitive))
        return Blackboard;
    for (const char* word : {"插图", "山", "景", "风", "秋", "图"})
        if (caption.contains(QString::fromUtf8(word)))
            return Landscape;
    return Notebook;
}

QImage DemoPictures::draw(Style style, QSize size, const QString& caption, const QString& text, uint seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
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
    }
    return image;
}
