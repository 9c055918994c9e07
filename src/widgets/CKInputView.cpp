/*
 * A reply bar: a growing text field with a send button on its right, which rides above the
 * keyboard and hands the typed text to its delegate. The field and button are made lazily on first
 * access and placed in layoutSubviews. Keyboard movement is followed only after addObserver, whose
 * notifications reach keyboardWillShow and keyboardWillHide to animate the bar's y. While editing,
 * a clear view is put below the bar in its superview, and a tap on it ends editing. A change in
 * the field's height grows or shrinks the bar upward, keeping its bottom edge in place.
 */
#include "CKInputView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Keyboard.h"
#include "NotificationCenter.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

#include <cmath>

namespace {
// The send button's colour while the field is empty; growingTextViewDidChange switches it to
// orange once there is text.
QColor idleButtonColor() { return ZVColorFromHexString(QStringLiteral("#d1d5db")); }
} // namespace

CKInputView::CKInputView()
{
    setBackgroundColor(ui::colors::white());
    addSubview(replyInputView());
    addSubview(replyButton());
}

CKInputView::~CKInputView()
{
    // The observer lambdas and the tap recognizer capture this, so both are removed before the
    // view goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_tapView)
        for (ui::GestureRecognizer* g : m_tapView->gestureRecognizers())
            m_tapView->removeGestureRecognizer(g);
}

ui::GrowingTextView* CKInputView::replyInputView()
{
    if (!m_replyInputView) {
        auto* input = new ui::GrowingTextView();
        input->setKeyboardType(ui::KeyboardType::Default);
        input->setReturnKeyType(ui::ReturnKeyType::Default);
        input->setFont(ui::Font::systemFont(17));
        input->setIsScrollable(false);
        input->setContentInset({0, 5, 0, 5});
        input->setMinNumberOfLines(1);
        input->setMaxNumberOfLines(6);
        input->setPlaceholder(QStringLiteral("我也来说说···"));
        input->setPlaceholderColor(ZVColorFromHexString(QStringLiteral("#555555")));
        // The bar is the field's delegate: its callbacks drive the button colour, the bar's height
        // and the tap catcher.
        input->setDelegate(this);
        ui::TextView* inner = input->internalTextView();
        inner->setBorderWidth(1);
        inner->setBorderColor(ZVColorFromHexString(QStringLiteral("#c7c7cd")));
        inner->setCornerRadius(4);
        inner->setClipsToBounds(true);
        m_replyInputView = input;
    }
    return m_replyInputView;
}

ui::Button* CKInputView::replyButton()
{
    if (!m_replyButton) {
        auto* button = new ui::Button(ui::Button::Type::Custom);
        button->setTitle(QStringLiteral("发表"), ui::ControlState::Normal);
        button->setTitleColor(ui::colors::white(), ui::ControlState::Normal);
        button->setBackgroundColor(idleButtonColor());
        button->setCornerRadius(5);
        button->addTarget([this] { send(); }, ui::ControlEvent::TouchUpInside, this);
        m_replyButton = button;
    }
    return m_replyButton;
}

ui::View* CKInputView::tapView()
{
    // Made once and reused across editing sessions; only its recognizers come and go.
    if (!m_tapView) {
        m_tapView = new ui::View();
        m_tapView->setBackgroundColor(ui::colors::clear());
    }
    return m_tapView;
}

void CKInputView::layoutSubviews()
{
    const ui::Rect b = bounds();
    ui::GrowingTextView* input = replyInputView();
    // With bounds 320 by 50, the field sits at (10,10), 230 by 30; the button starts at its
    // floored right edge, 240, and is 60 wide, leaving a 20 margin.
    input->setFrame({10, 10, b.width() - 90, b.height() - 20});
    replyButton()->setFrame({std::floor(input->frame().maxX()), 10, 60, input->frame().height()});
}

void CKInputView::addObserver()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing first means repeated calls register each keyboard notification only once.
    center.removeObserver(this);
    center.addObserver(this, platform::Keyboard::WillShowNotification, [this](const platform::Notification& n) {
        keyboardWillShow(platform::Keyboard::frameEnd(n), platform::Keyboard::duration(n));
    });
    center.addObserver(this, platform::Keyboard::WillHideNotification, [this](const platform::Notification& n) {
        keyboardWillHide(platform::Keyboard::duration(n));
    });
}

void CKInputView::removeObserver() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void CKInputView::keyboardWillShow(const ui::Rect& end, double duration)
{
    ui::View* parent = superview();
    if (!parent)
        return;
    // Puts the bar just above the keyboard: a superview 800 high, a keyboard 300 high and a bar 50
    // high give y = 450.
    const double y = parent->bounds().height() - (end.height() + frame().height());
    ui::View::animate(duration, [this, y] { setY(y); });
}

void CKInputView::keyboardWillHide(double duration)
{
    ui::View* parent = superview();
    if (!parent)
        return;
    // Back to the superview's bottom edge: 800 minus 50 gives 750.
    const double y = parent->bounds().height() - frame().height();
    ui::View::animate(duration, [this, y] { setY(y); });
}

void CKInputView::setFirstResponder(bool first)
{
    if (first)
        replyInputView()->becomeFirstResponder();
    else
        replyInputView()->resignFirstResponder();
}

void CKInputView::reset() { replyInputView()->setText(QString()); }

void CKInputView::send()
{
    const QString text = replyInputView()->text();
    // Empty text or no delegate sends nothing; the text is kept either way, and only reset clears
    // it.
    if (text.isEmpty() || !m_delegate)
        return;
    m_delegate->willSendContent(this, text);
}

void CKInputView::growingTextViewDidBeginEditing(ui::GrowingTextView*)
{
    ui::View* parent = superview();
    if (!parent)
        return;
    ui::View* catcher = tapView();
    // Screen-sized and below the bar, so a tap anywhere but on the bar itself ends editing.
    catcher->setFrame(ui::Screen::mainScreen().bounds());
    auto* tap = new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { removeTapView(); });
    catcher->addGestureRecognizer(tap);
    parent->insertSubviewBelow(catcher, this);
}

void CKInputView::growingTextViewDidEndEditing(ui::GrowingTextView*) { removeTapView(); }

void CKInputView::removeTapView()
{
    if (!m_tapView)
        return;
    for (ui::GestureRecognizer* g : m_tapView->gestureRecognizers())
        m_tapView->removeGestureRecognizer(g);
    m_tapView->removeFromSuperview();
    // Resigning here is what makes a tap on the catcher close the keyboard.
    replyInputView()->resignFirstResponder();
}

void CKInputView::growingTextViewDidChange(ui::GrowingTextView* input)
{
    replyButton()->setBackgroundColor(input->text().isEmpty() ? idleButtonColor() : ui::colors::orange());
}

void CKInputView::growingTextViewWillChangeHeight(ui::GrowingTextView* input, double height)
{
    // A field 30 high growing to 50 gives diff = -20: y drops by 20 and the height grows by 20, so
    // the bottom edge stays where it was.
    const double diff = input->frame().height() - height;
    ui::Rect r = frame();
    r.origin.y += diff;
    r.size.height -= diff;
    setFrame(r);
}
