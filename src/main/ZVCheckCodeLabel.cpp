/*
 * Makes the random six-character codes and draws them. Each redraw clears the old character
 * labels, picks a new code, places one small transparent label per character at a random offset
 * within its slot, and records one random line per character, which draw() paints. A tap or
 * setNeedsDisplay only queues a redraw on the main dispatch queue, and repeated requests made
 * before it runs collapse into one.
 */
#include "ZVCheckCodeLabel.h"

#include "Dispatch.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ZVCommonFunctions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>

const QString kZVCheckCodeCharacters = QStringLiteral(
    "0123456789abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ");

namespace {
quint32 nextRandom() { return QRandomGenerator::global()->generate(); }

// Red, green and blue each a random whole hundredth from 0.00 to 0.99.
QColor randomColor()
{
    return QColor::fromRgbF(float(nextRandom() % 100) / 100.0f, float(nextRandom() % 100) / 100.0f,
                            float(nextRandom() % 100) / 100.0f);
}

// "a random number modulo n", with nothing to pick from when n is not positive.
int randomBelow(int n) { return n > 0 ? int(nextRandom() % quint32(n)) : 0; }
} // namespace

QString ZVMakeCheckCode()
{
    QString code;
    for (int i = 0; i < ZVCheckCodeLabel::kLength; ++i)
        code.append(kZVCheckCodeCharacters.at(QRandomGenerator::global()->bounded(int(kZVCheckCodeCharacters.size()))));
    return code;
}

ZVCheckCodeLabel::ZVCheckCodeLabel(const ui::Rect& frame) : ui::Label(frame)
{
    setUserInteractionEnabled(true);
    addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { selfClick(); }));
    drawRect();
}

void ZVCheckCodeLabel::selfClick() { setNeedsDisplay(); }

void ZVCheckCodeLabel::setNeedsDisplay()
{
    // A redraw is already queued; drawRect clears this flag when it runs.
    if (m_pending)
        return;
    m_pending = true;
    // The guarded pointer lets the queued block skip a label destroyed before it runs, and the
    // flag check skips it when drawRect already ran directly in between.
    QPointer<ZVCheckCodeLabel> self(this);
    platform::dispatch::main([self] {
        if (self && self->m_pending)
            self->drawRect();
    });
}

void ZVCheckCodeLabel::drawRect()
{
    m_pending = false;
    for (ui::View* v : subviews())
        v->removeFromSuperview();
    setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ff823e")));
    m_code = ZVMakeCheckCode();

    const double w = width();
    const double h = height();
    const int n = int(m_code.size());
    const QFont font = ui::Font::systemFont(16);
    const QFontMetricsF metrics(font);
    const double cw = metrics.horizontalAdvance(QStringLiteral("S"));
    const double ch = metrics.height();
    // m is the room left in a slot after one character's width, and randomBelow returns 0 when
    // that room is not positive. With w 120 and n 6, a slot is 20 wide; if "S" advances 10, then m
    // is 10 and x is randomBelow(10) + 20·i − 1.
    const int m = int(w / n - cw);
    // This is the vertical room under one line height, less 16; when it is not positive, every
    // character sits at y 0.
    const int v = int(h - ch) - 16;
    for (int i = 0; i < n; ++i) {
        const double x = randomBelow(m) + i * (w / n) - 1;
        const double y = randomBelow(v);
        auto* label = new ui::Label({x, y, w / 4, h});
        label->setBackgroundColor(QColor(0, 0, 0, 0));
        label->setText(m_code.mid(i, 1));
        label->setTextColor(randomColor());
        // About one character in four is drawn in the italic font.
        label->setFont(nextRandom() % 4 == 0 ? ui::Font::italicSystemFont(16) : font);
        addSubview(label);
    }
    // The old lines are dropped, so only the current code's n lines are ever painted.
    m_lines.clear();
    for (int i = 0; i < n; ++i) {
        const QPointF from(randomBelow(int(w)), randomBelow(int(h)));
        const QPointF to(randomBelow(int(w)), randomBelow(int(h)));
        m_lines.append({QLineF(from, to), randomColor()});
    }
    // update() asks for a repaint, so draw() paints the new lines.
    update();
}

void ZVCheckCodeLabel::draw(QPainter& painter, const ui::Rect& rect)
{
    // The lines are painted after the label's own drawing, with antialiasing and a 1-point pen.
    ui::Label::draw(painter, rect);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Line& l : m_lines) {
        painter.setPen(QPen(l.color, 1));
        painter.drawLine(l.line);
    }
}
