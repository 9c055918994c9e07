/*
 * Watches the inner editor's key events and swallows the paste shortcut and Shift+Insert; every
 * other event goes on to the base text view.
 */
#include "ZVCustomTextView.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

ZVCustomTextView::ZVCustomTextView(const ui::Rect& frame, QWidget* parent) : ui::TextView(frame, parent)
{
    editor()->installEventFilter(this);
}

bool ZVCustomTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier)) {
            event->accept();
            // The shortcut override is accepted but passed on, so the key comes back as a key
            // press, which is stopped here.
            return event->type() == QEvent::KeyPress;
        }
    }
    return ui::TextView::eventFilter(watched, event);
}
