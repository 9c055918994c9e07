/*
 * Gives a multi-line text view over an embedded QPlainTextEdit subclass. That editor turns keys
 * and input-method commits into a range plus replacement and asks the owner's delegate before
 * letting an edit through; focus changes drive the begin/end editing bookkeeping. Text changes
 * reach the delegate and notification centre only when setText is not running, which marks
 * programmatic changes. Layout places the editor in the bounds less the inset and line padding.
 * contentHeight measures a copy of the document at that width.
 */
#include "TextView.h"

#include "Font.h"
#include "Keyboard.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ui {

class TextViewEditor : public QPlainTextEdit {
public:
    explicit TextViewEditor(TextView* owner) : QPlainTextEdit(owner), m_owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setProperty("zvTextInput", true);
        setContextMenuPolicy(Qt::NoContextMenu);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Zero document margin puts the text right at the editor edge; all spacing comes from the
        // owner's inset and padding.
        document()->setDocumentMargin(0);
    }

protected:
    // Works out what the key would replace before the base class applies it. Paste replaces the
    // selection with clipboard text; Backspace without a selection removes the unit before the
    // caret; Delete without a selection removes the unit after it; Return inserts "\n"; printable
    // text without Ctrl replaces the selection.
    void keyPressEvent(QKeyEvent* e) override
    {
        QTextCursor c = textCursor();
        const int s = c.selectionStart(), l = c.selectionEnd() - c.selectionStart();
        int start = s, length = l;
        QString replacement;
        bool changes = true;
        if (e->matches(QKeySequence::Paste)) {
            replacement = QApplication::clipboard()->text();
        } else if (e->key() == Qt::Key_Backspace) {
            // Backspace at position 0 with no selection changes nothing, so the delegate is not
            // asked.
            if (l == 0) {
                if (s == 0)
                    changes = false;
                start = s - 1;
                length = 1;
            }
        } else if (e->key() == Qt::Key_Delete) {
            if (l == 0)
                length = 1;
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            replacement = QStringLiteral("\n");
        } else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
            replacement = e->text();
        } else {
            // Navigation, shortcuts and other keys pass through without asking the delegate.
            changes = false;
        }
        // A read-only view swallows only changing keys; caret movement and selection still work.
        if (!m_owner->isEditable() && changes)
            return;
        if (changes && !m_owner->askShouldChange(start, length, replacement))
            return;
        QPlainTextEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Only committed text is checked; preedit composition passes through unasked.
        if (!e->commitString().isEmpty()) {
            QTextCursor c = textCursor();
            if (!m_owner->askShouldChange(c.selectionStart(), c.selectionEnd() - c.selectionStart(), e->commitString()))
                return;
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        // The base handler runs first, so focus is already set when editingBegan runs and can
        // clear it.
        QPlainTextEdit::focusInEvent(e);
        m_owner->editingBegan();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        m_owner->editingEnded();
    }

private:
    TextView* m_owner;
};

TextView::TextView(const Rect& frame, QWidget* parent) : View(frame, parent)
{
    m_edit = new TextViewEditor(this);
    m_edit->setFont(Font::systemFont(12));
    applyPalette();
    // textChanged fires for user edits and for setPlainText alike; the flag separates them.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            userChanged();
    });
    platform::Keyboard::shared();
    setNeedsLayout();
}

QString TextView::text() const { return m_edit->toPlainText(); }

void TextView::setText(const QString& text)
{
    // Equal text returns early, leaving the document untouched.
    if (text == m_edit->toPlainText())
        return;
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
}

QFont TextView::font() const { return m_edit->font(); }

void TextView::setFont(const QFont& font) { m_edit->setFont(font); }

void TextView::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyPalette();
}

void TextView::setTextAlignment(TextAlignment a)
{
    m_alignment = a;
    QTextOption opt = m_edit->document()->defaultTextOption();
    // Justified and Natural fall back to left alignment.
    opt.setAlignment(a == TextAlignment::Center ? Qt::AlignHCenter : a == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    m_edit->document()->setDefaultTextOption(opt);
}

void TextView::setEditable(bool on)
{
    m_editable = on;
    m_edit->setReadOnly(!on);
}

void TextView::setScrollEnabled(bool on)
{
    m_scroll = on;
    m_edit->verticalScrollBar()->setEnabled(on);
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    m_inset = inset;
    setNeedsLayout();
}

void TextView::setLineFragmentPadding(double padding)
{
    // Negative padding is clamped to 0.
    m_padding = std::max(0.0, padding);
    setNeedsLayout();
}

Rect TextView::textRect() const
{
    // For bounds at the origin, 200 by 100, the default inset {8,0,8,0} and padding 5 give a rect
    // at (5, 8), 190 by 84.
    return bounds().inset({m_inset.top, m_inset.left + m_padding, m_inset.bottom, m_inset.right + m_padding});
}

void TextView::applyPalette()
{
    QPalette pal = m_edit->palette();
    // A transparent base and no viewport fill let the view's own background show through.
    pal.setColor(QPalette::Base, QColor(0, 0, 0, 0));
    pal.setColor(QPalette::Text, m_textColor);
    m_edit->setPalette(pal);
    m_edit->viewport()->setAutoFillBackground(false);
}

bool TextView::becomeFirstResponder()
{
    if (!isVisibleOnScreen())
        return false;
    m_edit->setFocus(Qt::OtherFocusReason);
    // Reports whether focus actually stayed, which is false if editingBegan cleared it because the
    // delegate refused.
    return m_edit->hasFocus();
}

bool TextView::resignFirstResponder()
{
    if (m_edit->hasFocus())
        m_edit->clearFocus();
    return true;
}

bool TextView::isFirstResponder() const { return m_edit->hasFocus(); }

void TextView::editingBegan()
{
    // Repeated focus-ins while already editing post nothing further.
    if (m_editing)
        return;
    // A refusal clears focus and leaves m_editing false, so the resulting focus-out's editingEnded
    // returns at once.
    if (m_delegate && !m_delegate->textViewShouldBeginEditing(this)) {
        m_edit->clearFocus();
        return;
    }
    m_editing = true;
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
    platform::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
}

void TextView::editingEnded()
{
    if (!m_editing)
        return;
    m_editing = false;
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
    platform::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
}

void TextView::userChanged()
{
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    platform::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
}

bool TextView::askShouldChange(int start, int length, const QString& replacement)
{
    // Without a delegate every change is allowed.
    return !m_delegate || m_delegate->textViewShouldChangeTextInRange(this, start, length, replacement);
}

double TextView::contentHeight() const
{
    QTextDocument* doc = m_edit->document();
    // The copy uses the editor font, a zero margin and the text-rect width (at least 1). Empty
    // text is measured as one space so an empty view is still one line tall; the top and bottom
    // insets are added.
    const double w = std::max(1.0, textRect().width());
    QTextDocument copy;
    copy.setDefaultFont(m_edit->font());
    copy.setDocumentMargin(0);
    copy.setPlainText(doc->toPlainText().isEmpty() ? QStringLiteral(" ") : doc->toPlainText());
    copy.setTextWidth(w);
    return std::ceil(copy.size().height()) + m_inset.top + m_inset.bottom;
}

void TextView::layoutSubviews()
{
    const Rect r = textRect();
    // The editor is a child widget, so the bounds origin is subtracted: with a bounds origin y of
    // 30 the text rect's y of 38 puts the editor at 8.
    m_edit->setGeometry(QRectF(r.x() - boundsOrigin().x, r.y() - boundsOrigin().y, r.width(), r.height()).toRect());
}

// Keeps the proposed width; the height comes from the current width, not the proposed one.
Size TextView::sizeThatFits(Size size) const { return {size.width, contentHeight()}; }

} // namespace ui
