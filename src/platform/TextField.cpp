/*
 * A single-line text field built around a QLineEdit child. The field draws the border and places
 * the editor inside it. The editor hands focus changes, Return, and every key or committed
 * input-method text that would change the text over to the field. Before such a change the field
 * asks its delegate about the range and replacement, and the editor drops the input if the
 * delegate refuses; user edits that go through emit EditingChanged and a text-changed
 * notification. Focus in and focus out drive editingBegan and editingEnded, which both check
 * m_editing, so the begin and end callbacks, control events and notifications come once per
 * session and in pairs.
 */
#include "TextField.h"

#include "Font.h"
#include "Keyboard.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace ui {

// The Qt editor inside the field: asks the field's delegate before each change.
class TextFieldEditor : public QLineEdit {
public:
    // With no frame and no margins, only the field's border drawing and textRectForBounds decide
    // where the text sits.
    explicit TextFieldEditor(TextField* field) : QLineEdit(field), m_field(field)
    {
        setFrame(false);
        setTextMargins(0, 0, 0, 0);
        setContentsMargins(0, 0, 0, 0);
        setProperty("zvTextInput", true);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Return and Enter go only to handleReturn and never reach QLineEdit, whatever the
        // delegate answers.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            m_field->handleReturn();
            return;
        }
        int start = 0, length = 0;
        QString replacement;
        // Keys that change no text, such as arrows, reach QLineEdit without asking the delegate.
        if (!change(e, start, length, replacement)) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        // A refused change is dropped by not passing the key on.
        if (m_field->askShouldChange(start, length, replacement))
            QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Only committed text is checked; preedit composition passes unchecked. The range is the
        // selection, or the cursor with length 0.
        if (!e->commitString().isEmpty()) {
            const auto [start, length] = selection();
            if (!m_field->askShouldChange(start, length, e->commitString()))
                return;
        }
        QLineEdit::inputMethodEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        // The base class runs first, so the editor already has focus when editingBegan runs and
        // can clear it.
        QLineEdit::focusInEvent(e);
        m_field->editingBegan();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        m_field->editingEnded();
    }

private:
    std::pair<int, int> selection() const
    {
        if (hasSelectedText())
            return {selectionStart(), int(selectedText().size())};
        return {cursorPosition(), 0};
    }
    // The range and replacement a key would make, or false for keys that change no text.
    bool change(QKeyEvent* e, int& start, int& length, QString& replacement) const
    {
        const auto [s, l] = selection();
        // Paste replaces the selection, or inserts at the cursor, with the clipboard text.
        if (e->matches(QKeySequence::Paste)) {
            start = s;
            length = l;
            replacement = QApplication::clipboard()->text();
            return true;
        }
        // A cut with nothing selected changes no text, so it passes without asking.
        if (e->matches(QKeySequence::Cut)) {
            if (l == 0)
                return false;
            start = s;
            length = l;
            return true;
        }
        // Backspace removes the selection, or else the one unit before the cursor: cursor 5 with
        // no selection gives start 4 and length 1. At position 0 it changes nothing.
        if (e->key() == Qt::Key_Backspace) {
            if (l > 0) {
                start = s;
                length = l;
            } else if (s > 0) {
                start = s - 1;
                length = 1;
            } else {
                return false;
            }
            return true;
        }
        // Delete works the same way forward, and at the end of the text it changes nothing.
        if (e->key() == Qt::Key_Delete) {
            if (l > 0) {
                start = s;
                length = l;
            } else if (s < text().size()) {
                start = s;
                length = 1;
            } else {
                return false;
            }
            return true;
        }
        const QString t = e->text();
        // Typed text must start with a printable character and must not come with Control held; it
        // replaces the selection.
        if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & Qt::ControlModifier))
            return false;
        start = s;
        length = l;
        replacement = t;
        return true;
    }
    TextField* m_field;
};

TextField::TextField(const Rect& frame, QWidget* parent) : Control(frame, parent)
{
    m_edit = new TextFieldEditor(this);
    m_edit->setFont(Font::systemFont(17));
    applyPalette();
    // QLineEdit emits textEdited only for user edits, so setText sends neither EditingChanged nor
    // the notification.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        sendActionsForControlEvents(ControlEvent::EditingChanged);
        platform::NotificationCenter::defaultCenter().post(TextDidChangeNotification, this);
    });
    platform::Keyboard::shared();   // follows focus from now on
    setNeedsLayout();
}

TextField::~TextField() = default;

QString TextField::text() const { return m_edit->text(); }

void TextField::setText(const QString& text)
{
    if (m_edit->text() != text)
        m_edit->setText(text);
}

QString TextField::placeholder() const { return m_edit->placeholderText(); }

void TextField::setPlaceholder(const QString& text) { m_edit->setPlaceholderText(text); }

void TextField::setPlaceholderColor(const QColor& color)
{
    m_placeholderColor = color;
    applyPalette();
}

QFont TextField::font() const { return m_edit->font(); }

void TextField::setFont(const QFont& font)
{
    m_edit->setFont(font);
    setNeedsLayout();
}

void TextField::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyPalette();
}

void TextField::setTextAlignment(TextAlignment a)
{
    m_alignment = a;
    Qt::Alignment qa = Qt::AlignVCenter;
    // Vertical centring is always kept. Center and Right map across; any other alignment becomes
    // left.
    qa |= a == TextAlignment::Center ? Qt::AlignHCenter : a == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft;
    m_edit->setAlignment(qa);
}

void TextField::setSecureTextEntry(bool on)
{
    m_secure = on;
    m_edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
    setNeedsLayout();
    update();
}

void TextField::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // A disabled field is read-only and cannot take focus, and it drops focus if it holds it,
    // which ends the session through focusOutEvent.
    m_edit->setReadOnly(!enabled);
    m_edit->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    if (!enabled)
        resignFirstResponder();
}

void TextField::applyPalette()
{
    QPalette pal = m_edit->palette();
    // A transparent base lets the border drawn by the field show through the editor.
    pal.setColor(QPalette::Base, QColor(0, 0, 0, 0));
    pal.setColor(QPalette::Text, m_textColor);
    pal.setColor(QPalette::PlaceholderText, m_placeholderColor);
    m_edit->setPalette(pal);
    m_edit->setAutoFillBackground(false);
}

bool TextField::becomeFirstResponder()
{
    // Returns whether the editor really got focus, not just whether it was asked to.
    if (!isEnabled() || !isVisibleOnScreen())
        return false;
    m_edit->setFocus(Qt::OtherFocusReason);
    return m_edit->hasFocus();
}

bool TextField::resignFirstResponder()
{
    if (m_edit->hasFocus())
        m_edit->clearFocus();
    // Reports true even when the field had no focus.
    return true;
}

bool TextField::isFirstResponder() const { return m_edit->hasFocus(); }

void TextField::editingBegan()
{
    if (m_editing)
        return;
    // On a refusal, m_editing stays false, so the focus-out that clearFocus causes is ignored by
    // editingEnded.
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this)) {
        m_edit->clearFocus();
        return;
    }
    m_editing = true;
    setNeedsLayout();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    platform::NotificationCenter::defaultCenter().post(TextDidBeginEditingNotification, this);
}

void TextField::editingEnded()
{
    if (!m_editing)
        return;
    m_editing = false;
    setNeedsLayout();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    platform::NotificationCenter::defaultCenter().post(TextDidEndEditingNotification, this);
}

bool TextField::askShouldChange(int start, int length, const QString& replacement)
{
    // Without a delegate every change is allowed.
    return !m_delegate || m_delegate->textFieldShouldChangeCharactersInRange(this, start, length, replacement);
}

bool TextField::handleReturn()
{
    // EditingDidEndOnExit fires only when the delegate agrees or there is none. Focus is not given
    // up here.
    const bool ok = !m_delegate || m_delegate->textFieldShouldReturn(this);
    if (ok)
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return ok;
}

Rect TextField::textRectForBounds(const Rect& b) const
{
    switch (m_borderStyle) {
    // The insets are horizontal: RoundedRect keeps the text 7 points from the left and right
    // sides, Line and Bezel 2 points.
    case TextBorderStyle::RoundedRect: return b.inset({0, 7, 0, 7});
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel: return b.inset({0, 2, 0, 2});
    default: return b;
    }
}

void TextField::layoutSubviews()
{
    const Rect r = m_edit->hasFocus() ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
    // The chosen rect is shifted by the bounds origin into widget coordinates, then rounded to
    // whole pixels.
    m_edit->setGeometry(QRectF(r.x() - boundsOrigin().x, r.y() - boundsOrigin().y, r.width(), r.height()).toRect());
}

Size TextField::sizeThatFits(Size size) const
{
    const QFontMetricsF fm(m_edit->font());
    // The width is kept; the height is the font's line height rounded up, plus 13 for RoundedRect
    // or 2 otherwise. A line height of 20.3 gives 34 with RoundedRect.
    return {size.width, std::ceil(fm.height()) + (m_borderStyle == TextBorderStyle::RoundedRect ? 13 : 2)};
}

void TextField::draw(QPainter& p, const Rect& rect)
{
    if (m_borderStyle == TextBorderStyle::None)
        return;
    p.save();
    // The half-point inset keeps the 1-point pen on pixel centres, inside the rect.
    const QRectF r = rect.toQt().adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_borderStyle == TextBorderStyle::RoundedRect) {
        p.setPen(QPen(QColor(0, 0, 0, 50), 1));
        p.setBrush(QColor(255, 255, 255));
        p.drawRoundedRect(r, 5, 5);
    } else {
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    p.restore();
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    // A tap anywhere on the field starts editing.
    if (isEnabled())
        becomeFirstResponder();
    // The press still reaches Control after focus is taken.
    Control::mousePressEvent(event);
}

} // namespace ui
