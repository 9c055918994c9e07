/*
 * Wraps a TextView with a placeholder label and resizes itself vertically as the text changes.
 * Every text change, typed or set, reaches textViewDidChange, which toggles the placeholder and
 * calls refreshHeight. refreshHeight measures the content, clamps it between the heights of the
 * minimum and maximum line counts, and tells the delegate before and after it changes the frame.
 * While the text fits the minimum lines, the view keeps m_baseHeight, the last height its owner
 * set. The other TextView delegate calls go to the GrowingTextViewDelegate, and the answer is true
 * when none is set.
 */
#include "GrowingTextView.h"

#include "Font.h"
#include "Label.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cmath>

namespace ui {

namespace {
// Inner space of the text view around its text: small, so that one line fits a 30-point bar input.
// The sides are the text view's own line padding.
constexpr EdgeInsets kTextInset{3, 0, 3, 0};
} // namespace

GrowingTextView::GrowingTextView(const Rect& frame, QWidget* parent) : View(frame, parent)
{
    // At first the inner text view fills the frame; layoutSubviews later places it inside the
    // content inset.
    m_textView = new TextView({0, 0, frame.width(), frame.height()});
    m_textView->setTextContainerInset(kTextInset);
    m_textView->setBackgroundColor(QColor(255, 255, 255));
    m_textView->setDelegate(this);
    addSubview(m_textView);

    m_placeholder = new Label();
    m_placeholder->setTextColor(QColor(0xC7, 0xC7, 0xCD));
    m_placeholder->setUserInteractionEnabled(false);
    // The placeholder lives inside the text view so it sits where the text starts, and it ignores
    // input so that taps reach the editor.
    m_textView->addSubview(m_placeholder);

    setFont(Font::systemFont(13));
    // The resting height starts as the frame's height, which keeps a view that is taller than its
    // minimum lines at that height while it is empty.
    m_baseHeight = frame.height();
}

QString GrowingTextView::text() const { return m_textView->text(); }

void GrowingTextView::setText(const QString& text)
{
    m_textView->setText(text);
    textViewDidChange(m_textView);
}

QString GrowingTextView::placeholder() const { return m_placeholder->text(); }

void GrowingTextView::setPlaceholder(const QString& text)
{
    m_placeholder->setText(text);
    updatePlaceholder();
}

QColor GrowingTextView::placeholderColor() const { return m_placeholder->textColor(); }

void GrowingTextView::setPlaceholderColor(const QColor& color) { m_placeholder->setTextColor(color); }

QFont GrowingTextView::font() const { return m_textView->font(); }

void GrowingTextView::setFont(const QFont& font)
{
    m_textView->setFont(font);
    m_placeholder->setFont(font);
    setNeedsLayout();
}

void GrowingTextView::setMinNumberOfLines(int n) { m_minLines = std::max(1, n); }

void GrowingTextView::setMaxNumberOfLines(int n) { m_maxLines = std::max(1, n); }

void GrowingTextView::setIsScrollable(bool on)
{
    m_scrollable = on;
    m_textView->setScrollEnabled(on);
}

void GrowingTextView::setContentInset(const EdgeInsets& inset)
{
    m_contentInset = inset;
    setNeedsLayout();
}

bool GrowingTextView::becomeFirstResponder() { return m_textView->becomeFirstResponder(); }

bool GrowingTextView::resignFirstResponder() { return m_textView->resignFirstResponder(); }

bool GrowingTextView::isFirstResponder() const { return m_textView->isFirstResponder(); }

double GrowingTextView::heightForLines(int lines) const
{
    const QFontMetricsF fm(m_textView->font());
    // The height is the line spacing times the line count, rounded up, plus the fixed text insets
    // and the content inset. With a 16-point line spacing and no content inset, 3 lines give 48 +
    // 6 = 54 points.
    return std::ceil(lines * fm.lineSpacing()) + kTextInset.top + kTextInset.bottom + m_contentInset.top
        + m_contentInset.bottom;
}

double GrowingTextView::minHeight() const { return heightForLines(m_minLines); }

double GrowingTextView::maxHeight() const { return heightForLines(m_maxLines); }

double GrowingTextView::neededHeight() const
{
    return m_textView->contentHeight() + m_contentInset.top + m_contentInset.bottom;
}

void GrowingTextView::setFrame(const Rect& frame)
{
    View::setFrame(frame);
    // Without a text view there is nothing to measure or lay out.
    if (!m_textView)
        return;
    // A height given by the owner while the text fits the minimum lines is the resting height.
    if (!m_growing && neededHeight() <= minHeight() + 0.5)
        m_baseHeight = frame.height();
    layoutSubviews();
}

void GrowingTextView::layoutSubviews()
{
    const Rect inner = bounds().inset({m_contentInset.top, m_contentInset.left, m_contentInset.bottom, m_contentInset.right});
    m_textView->setFrame(inner);
    // Where the typed text starts.
    const double side = m_textView->lineFragmentPadding();
    // The placeholder's width is the inner width minus the line padding on both sides. Its height
    // is at most the minimum-lines block, and both values stop at zero in a view that is too
    // small.
    m_placeholder->setFrame({kTextInset.left + side, kTextInset.top,
                             std::max(0.0, inner.width() - kTextInset.left - kTextInset.right - 2 * side),
                             std::max(0.0, std::min(inner.height(), minHeight()) - kTextInset.top - kTextInset.bottom)});
}

void GrowingTextView::refreshHeight()
{
    const double needed = neededHeight();
    // Using max(minHeight, maxHeight) as the upper bound keeps std::clamp valid when fewer maximum
    // than minimum lines are set. With min 3 and max 1, both bounds become the 3-line height.
    double h = std::clamp(needed, minHeight(), std::max(minHeight(), maxHeight()));
    // Short text goes back to the owner's resting height, even when that height differs from
    // minHeight.
    if (needed <= minHeight() + 0.5)
        h = std::max(m_baseHeight, 0.0);
    // A change under half a point is ignored, so the frame stays as it is and the delegate hears
    // nothing.
    if (std::abs(h - frame().height()) < 0.5)
        return;
    if (m_delegate)
        m_delegate->growingTextViewWillChangeHeight(this, h);
    // While this is set, a setFrame that reaches this view does not record a new resting height.
    m_growing = true;
    View::setFrame({frame().x(), frame().y(), frame().width(), h});
    layoutSubviews();
    // The text view is laid out at its new size before the scroll reset, so the reset uses the new
    // scroll range.
    m_textView->layoutIfNeeded();
    // The inner editor scrolled while it was still short; with room for every line, show
    // them from the first.
    if (h + 0.5 >= needed)
        m_textView->editor()->verticalScrollBar()->setValue(0);
    m_growing = false;
    if (m_delegate)
        m_delegate->growingTextViewDidChangeHeight(this, h);
}

// Any text at all, even a single space, hides the placeholder.
void GrowingTextView::updatePlaceholder() { m_placeholder->setHidden(!m_textView->text().isEmpty()); }

bool GrowingTextView::textViewShouldBeginEditing(TextView*)
{
    return !m_delegate || m_delegate->growingTextViewShouldBeginEditing(this);
}

void GrowingTextView::textViewDidBeginEditing(TextView*)
{
    if (m_delegate)
        m_delegate->growingTextViewDidBeginEditing(this);
}

void GrowingTextView::textViewDidEndEditing(TextView*)
{
    if (m_delegate)
        m_delegate->growingTextViewDidEndEditing(this);
}

bool GrowingTextView::textViewShouldChangeTextInRange(TextView*, int start, int length, const QString& text)
{
    return !m_delegate || m_delegate->growingTextViewShouldChangeTextInRange(this, start, length, text);
}

void GrowingTextView::textViewDidChange(TextView*)
{
    updatePlaceholder();
    refreshHeight();
    if (m_delegate)
        m_delegate->growingTextViewDidChange(this);
}

} // namespace ui
