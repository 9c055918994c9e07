/*
 * Lays attributed text out, measures it and paints it. `lay` is the core: it fills a QTextLayout
 * with the text and its run formats, picks a wrap mode, keeps at most the allowed number of lines
 * and reports the used size, the line count and whether anything was cut. `measure` only sizes
 * that result. `draw` and `shownLines` pass it to per-line code that swaps the last kept line for
 * an "…"-cut rest when the style truncates. `draw` paints an optional shadow pass first, then the
 * text, either from a fresh layout or from a caller-held cache.
 */
#include "TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Each run becomes a format range over the same UTF-16 span; a run without its own font or colour
// sets nothing, so that attribute falls back to the layout font or the painter pen.
QList<QTextLayout::FormatRange> formats(const AttributedString& text)
{
    QList<QTextLayout::FormatRange> list;
    for (const auto& r : text.runs()) {
        QTextLayout::FormatRange fr;
        fr.start = r.start;
        fr.length = r.length;
        if (r.font)
            fr.format.setFont(*r.font);
        if (r.color)
            fr.format.setForeground(*r.color);
        list.append(fr);
    }
    return list;
}

// width is the widest natural line, height the sum of the kept lines' heights, lines the count
// kept.
struct Laid {
    double width = 0;
    double height = 0;
    int lines = 0;
    bool truncated = false;
};

// Lays out into `layout`; returns the used size. Lines beyond the limit are dropped.
Laid lay(QTextLayout& layout, const AttributedString& text, const TextLayout::Style& style, double maxWidth)
{
    QString s = text.string();
    // QTextLayout lays out one paragraph, so newlines become Unicode line separators, which force
    // breaks inside it.
    s.replace(u'\n', QChar::LineSeparator);
    layout.setText(s);
    layout.setFont(style.font);
    layout.setFormats(formats(text));
    QTextOption opt;
    const bool single = style.numberOfLines == 1;
    // One line, or no positive width, means no wrapping at all; explicit separators still start
    // new lines in multi-line styles.
    if (single || maxWidth <= 0)
        opt.setWrapMode(QTextOption::NoWrap);
    else if (style.lineBreak == LineBreakMode::ByCharWrapping)
        opt.setWrapMode(QTextOption::WrapAnywhere);
    else
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    Laid out;
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The first line past the limit takes no characters and is parked far below, so it adds no
        // height and the loop stops before laying out anything else.
        if (style.numberOfLines > 0 && out.lines >= style.numberOfLines) {
            out.truncated = true;
            line.setNumColumns(0);
            line.setPosition(QPointF(0, 1e9));
            break;
        }
        // A huge width stands in for "unbounded" so a no-wrap line never breaks on width.
        if (opt.wrapMode() == QTextOption::NoWrap)
            line.setLineWidth(1e7);
        else
            line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        out.width = std::max(out.width, line.naturalTextWidth());
        ++out.lines;
        // With no wrapping, a one-line layout can only end early at a separator.
        if (single && line.textStart() + line.textLength() < layout.text().size()) {
            // a line separator in a one-line label: the rest is dropped
            out.truncated = true;
        }
        if (single)
            break;
    }
    layout.endLayout();
    out.height = y;
    // Only no-wrap lines can exceed maxWidth; such text is marked as cut so draw elides it when
    // the style truncates.
    if (maxWidth > 0 && out.width > maxWidth) {
        out.truncated = true;
    }
    return out;
}

} // namespace

// Empty text is zero-sized. Sizes round up, with the width capped at maxWidth: a natural width of
// 120.3 gives 121 unlimited, but 100 within maxWidth 100.
Size TextLayout::measure(const AttributedString& text, const Style& style, double maxWidth)
{
    if (text.string().isEmpty())
        return {0, 0};
    QTextLayout layout;
    const Laid l = lay(layout, text, style, maxWidth);
    double w = std::ceil(l.width);
    if (maxWidth > 0)
        w = std::min(w, maxWidth);
    return {w, std::ceil(l.height)};
}

namespace {

// Word wrap, char wrap and clipping are not listed, so their last line is drawn as laid out and
// clipped, not cut with "…".
bool elides(const TextLayout::Style& style)
{
    return style.lineBreak == LineBreakMode::ByTruncatingTail || style.lineBreak == LineBreakMode::ByTruncatingHead
        || style.lineBreak == LineBreakMode::ByTruncatingMiddle;
}

// The rest of the text from this line on, cut with "…" to the width where the line break mode
// says, in the line's first font (returned in `font`).
QString elidedRest(const QTextLayout& layout, const QTextLine& line, const AttributedString& text,
                   const TextLayout::Style& style, double width, QFont* font)
{
    const int start = line.textStart();
    // Separators become spaces so everything after this line elides as a single run.
    QString rest = layout.text().mid(start);
    rest.replace(QChar::LineSeparator, u' ');
    *font = text.fontAt(start, style.font);
    const Qt::TextElideMode mode = style.lineBreak == LineBreakMode::ByTruncatingHead ? Qt::ElideLeft
        : style.lineBreak == LineBreakMode::ByTruncatingMiddle                        ? Qt::ElideMiddle
                                                                                      : Qt::ElideRight;
    const QFontMetricsF fm(*font);
    const QString cut = fm.elidedText(rest, mode, width);
    if (mode != Qt::ElideMiddle)
        return cut;
    // A middle cut keeps a file name's extension whole (".docx", never "ocx"): the cut takes
    // the middle of what comes before it.
    const qsizetype dot = rest.lastIndexOf(u'.');
    const QStringView extension = dot > 0 ? QStringView(rest).mid(dot) : QStringView();
    const bool isExtension = extension.size() >= 2 && extension.size() <= 6
        && std::all_of(extension.begin() + 1, extension.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (!isExtension)
        return cut;
    // The names of one lesson's files begin alike, with the lesson, and tell themselves apart at
    // their end: the cut keeps at most half its room of the start, the rest of the end, and the extension.
    const QString stem = rest.left(dot);
    // The extension's width is reserved first; e.g. width 100 and an extension 30 wide leave 70
    // for the start, the "…" and the end.
    const double room = width - fm.horizontalAdvance(extension.toString());
    const QString ellipsis = QStringLiteral("…");
    const auto whole = [&](qsizetype at) {
        // No cut between the halves of a character outside the basic plane.
        return at <= 0 || at >= stem.size() || !stem.at(at).isLowSurrogate();
    };
    // head starts at 1 and grows while the next longer start plus "…" still fits half the room (35
    // in the example), and steps over any position that would split a surrogate pair.
    qsizetype head = 1;
    while (head < stem.size() && (!whole(head) || fm.horizontalAdvance(stem.left(head + 1) + ellipsis) <= room / 2))
        ++head;
    const QString begins = stem.left(head).trimmed();
    qsizetype tail = 0;
    // tail grows while start, "…" and the next longer end fit the whole room, never reaching into
    // the characters kept at the start.
    while (tail < stem.size() - head
           && (!whole(stem.size() - tail - 1) || fm.horizontalAdvance(begins + ellipsis + stem.right(tail + 1)) <= room))
        ++tail;
    // Shrinks the end until it no longer begins with the low half of a surrogate pair.
    while (tail > 0 && !whole(stem.size() - tail))
        --tail;
    const QString shown = begins + ellipsis + stem.right(tail).trimmed();
    // Falls back to the plain middle cut when no start or end survives, or when trimming left the
    // result still too wide (e.g. a single first character already wider than half the room).
    if (begins.isEmpty() || tail == 0 || fm.horizontalAdvance(shown) > room)
        return cut;
    return shown + extension.toString();
}

void drawLaid(QPainter& p, QTextLayout& layout, const Laid& l, const AttributedString& text, const TextLayout::Style& style,
              const Rect& rect, Point offset)
{
    // Centres the block vertically, rounded down: a 40-high rect and 17-high text give a top 11
    // below the rect. Taller text gives a negative margin and starts above the rect.
    const double top = rect.y() + std::floor((rect.height() - l.height) / 2) + offset.y;
    // l.lines bounds the loop so the parked line past the limit is never drawn.
    for (int i = 0; i < layout.lineCount() && i < l.lines; ++i) {
        QTextLine line = layout.lineAt(i);
        const bool last = i == l.lines - 1;
        const double lineW = line.naturalTextWidth();
        const double y = top + line.y();
        // The cut line is drawn as a plain string at its baseline in one font and colour, aligned
        // by the width of the cut string rather than of the laid line.
        if (last && l.truncated && elides(style)) {
            // The rest of the text from this line on, cut with "…", in the line's first font and colour.
            const int start = line.textStart();
            QFont f;
            const QString shown = elidedRest(layout, line, text, style, rect.width(), &f);
            double x = rect.x() + offset.x;
            const double w = QFontMetricsF(f).horizontalAdvance(shown);
            if (style.alignment == TextAlignment::Center)
                x += (rect.width() - w) / 2;
            else if (style.alignment == TextAlignment::Right)
                x += rect.width() - w;
            p.setFont(f);
            p.setPen(text.colorAt(start, style.color));
            p.drawText(QPointF(x, y + line.ascent()), shown);
            continue;
        }
        // Justified and Natural are positioned like Left.
        double x = rect.x() + offset.x;
        if (style.alignment == TextAlignment::Center)
            x += (rect.width() - lineW) / 2;
        else if (style.alignment == TextAlignment::Right)
            x += rect.width() - lineW;
        // The line keeps its per-run formats; the style font and pen supply what a run leaves
        // unset.
        p.setFont(style.font);
        p.setPen(style.color);
        // Line positions already hold their y within the layout, so the layout origin is top, not
        // y.
        line.draw(&p, QPointF(x, top));
    }
}

// Lays out afresh on every call; used for the shadow and for draws without a cache.
void drawOnce(QPainter& p, const AttributedString& text, const TextLayout::Style& style, const Rect& rect, Point offset)
{
    QTextLayout layout;
    const Laid l = lay(layout, text, style, rect.width());
    drawLaid(p, layout, l, text, style, rect, offset);
}

} // namespace


QStringList TextLayout::shownLines(const AttributedString& text, const Style& style, double width)
{
    QStringList lines;
    // Empty text or a non-positive width shows nothing, so the list is empty.
    if (text.string().isEmpty() || width <= 0)
        return lines;
    QTextLayout layout;
    const Laid l = lay(layout, text, style, width);
    for (int i = 0; i < layout.lineCount() && i < l.lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        // Same choice of cut line as drawLaid, so the strings match what is painted at this width.
        if (i == l.lines - 1 && l.truncated && elides(style)) {
            QFont f;
            lines.append(elidedRest(layout, line, text, style, width, &f));
        } else {
            lines.append(layout.text().mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

void TextLayout::draw(QPainter& p, const AttributedString& text, const Style& style, const Rect& rect,
                      const QColor& shadowColor, Point shadowOffset, Cache* cache)
{
    if (text.string().isEmpty() || rect.width() <= 0)
        return;
    p.save();
    // The clip reaches 2 beyond each side and 200 above and below, leaving room for glyph overhang
    // and for text taller than rect, within any clip already set.
    p.setClipRect(rect.toQt().adjusted(-2, -200, 2, 200), Qt::IntersectClip);
    if (shadowColor.isValid() && shadowColor.alpha() > 0) {
        // The shadow copies the string and every run with its colour replaced by shadowColor. It
        // is drawn first, at shadowOffset, so the text covers it, and it never uses the cache.
        AttributedString shadow(text.string());
        for (const auto& r : text.runs())
            shadow.addAttributes(r.start, r.length, r.font, shadowColor);
        Style s = style;
        s.color = shadowColor;
        drawOnce(p, shadow, s, rect, shadowOffset);
    }
    if (cache) {
        // Only a missing or width-changed layout is redone; text or style changes are not detected
        // here.
        if (!cache->valid || cache->width != rect.width()) {
            const Laid l = lay(cache->layout, text, style, rect.width());
            cache->usedWidth = l.width;
            cache->usedHeight = l.height;
            cache->lines = l.lines;
            cache->truncated = l.truncated;
            cache->width = rect.width();
            cache->valid = true;
        }
        // The stored summary is passed back so each paint uses the line count and truncation
        // recorded when the cache was laid out.
        const Laid l{cache->usedWidth, cache->usedHeight, cache->lines, cache->truncated};
        drawLaid(p, cache->layout, l, text, style, rect, {});
    } else {
        drawOnce(p, text, style, rect, {});
    }
    p.restore();
}

} // namespace ui
