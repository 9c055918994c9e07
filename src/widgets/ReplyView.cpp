/*
 * Shows a full-size layer whose white footer holds a growing input and a send button. The footer
 * follows the keyboard through the show and hide notifications registered in the constructor and
 * removed in the destructor. It grows upward as the input gains lines, and the text is cut to
 * maxLength.
 */
#include "ReplyView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Keyboard.h"
#include "NotificationCenter.h"
#include "ZVCommonFunctions.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

ReplyView::ReplyView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    const double w = frame.width();
    // The footer starts on the layer's bottom edge, footerHeight tall.
    m_footer = new ui::View({0, frame.height() - footerHeight, w, footerHeight});
    m_footer->setBackgroundColor(ui::colors::white());
    addSubview(m_footer);

    m_input = new ui::GrowingTextView({5, 5, w - 60, 40});
    m_input->setKeyboardType(ui::KeyboardType::Default);
    m_input->setReturnKeyType(ui::ReturnKeyType::Default);
    m_input->setFont(ui::Font::systemFont(17));
    m_input->setIsScrollable(false);
    m_input->setContentInset({0, 5, 0, 5});
    m_input->setMinNumberOfLines(1);
    m_input->setMaxNumberOfLines(6);
    m_input->setPlaceholder(QStringLiteral("我也来说说···"));
    m_input->setPlaceholderColor(ZVColorFromHexString(QStringLiteral("#555555")));
    ui::TextView* inner = m_input->internalTextView();
    inner->setBorderWidth(1);
    inner->setBorderColor(ZVColorFromHexString(QStringLiteral("#c7c7cd")));
    inner->setCornerRadius(4);
    inner->setClipsToBounds(true);
    m_input->setDelegate(this);
    m_footer->addSubview(m_input);

    // The button fills what the input leaves: with w 320 the input spans 5 to 265, and the button
    // spans 265 to 320.
    m_button = new ui::Button(ui::Rect{m_input->frame().maxX(), 0, w - m_input->frame().maxX(), footerHeight},
                              ui::Button::Type::System);
    m_button->setTitle(QStringLiteral("发送"), ui::ControlState::Normal);
    m_button->addTarget(
        [this] {
            if (m_delegate)
                m_delegate->commitButtonDidClick(this);
        },
        ui::ControlEvent::TouchUpInside, this);
    m_footer->addSubview(m_button);

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::Keyboard::WillShowNotification, [this](const platform::Notification& n) {
        moveFooter(platform::Keyboard::frameEnd(n).height(), platform::Keyboard::duration(n));
    });
    center.addObserver(this, platform::Keyboard::WillHideNotification, [this](const platform::Notification& n) {
        moveFooter(0, platform::Keyboard::duration(n));
    });
}

ReplyView::~ReplyView() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void ReplyView::didMoveToWindow()
{
    if (window())
        m_input->becomeFirstResponder();
}

bool ReplyView::touchesBegan(ui::Point)
{
    // Ending editing puts the keyboard away, so the hide notification also drops the footer back
    // to the bottom.
    endEditing(true);
    setHidden(true);
    return true;
}

void ReplyView::moveFooter(double keyboardHeight, double duration)
{
    // The footer's current height is used, so a grown footer stays fully above the keyboard: 600
    // high, keyboard 260 and footer 50 give y 290.
    const double y = bounds().height() - (keyboardHeight + m_footer->frame().height());
    ui::View::animate(duration, [this, y] { m_footer->setY(y); });
}

void ReplyView::growingTextViewDidChange(ui::GrowingTextView* input)
{
    // While an input method is composing, the text is not the user's yet.
    const QTextCursor cursor = input->internalTextView()->editor()->textCursor();
    // Text that an input method has not committed yet is not trimmed.
    if (cursor.block().layout() && !cursor.block().layout()->preeditAreaText().isEmpty())
        return;
    // The length is counted in QString units, and only the first maxLength are kept.
    if (input->text().size() > maxLength)
        input->setText(input->text().left(maxLength));
}

void ReplyView::growingTextViewWillChangeHeight(ui::GrowingTextView* input, double height)
{
    // Called before the input resizes, so its frame still has the old height: 40 growing to 60
    // gives a diff of 20. The footer moves up 20 and grows by 20, so its bottom edge stays put.
    const double diff = height - input->frame().height();
    ui::Rect f = m_footer->frame();
    f.origin.y -= diff;
    f.size.height += diff;
    m_footer->setFrame(f);
    m_button->setFrame({m_button->frame().x(), 0, m_button->frame().width(), f.height()});
}
