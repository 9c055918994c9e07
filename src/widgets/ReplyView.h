#pragma once
#include "GrowingTextView.h"
#include "View.h"

namespace ui {
class Button;
}

class ReplyView;

class ReplyViewDelegate {
public:
    virtual ~ReplyViewDelegate() = default;
    virtual void commitButtonDidClick(ReplyView* view) { (void)view; }
};

// A full-size comment layer: a white footer with a growing input, focused as soon as the
// layer is on screen, and "发送". The footer rides above the keyboard; a tap on the layer
// beside the footer puts the keyboard away and hides the layer.
class ReplyView : public ui::View, private ui::GrowingTextViewDelegate {
    Q_OBJECT
public:
    static constexpr double footerHeight = 50;
    static constexpr int maxLength = 200;

    explicit ReplyView(const ui::Rect& frame, QWidget* parent = nullptr);
    ~ReplyView() override;

    ReplyViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ReplyViewDelegate* delegate) { m_delegate = delegate; }
    ui::View* footerView() const { return m_footer; }
    ui::GrowingTextView* inputView() const { return m_input; }
    ui::Button* commitButton() const { return m_button; }

    bool touchesBegan(ui::Point p) override;

protected:
    void didMoveToWindow() override;

private:
    void growingTextViewDidChange(ui::GrowingTextView*) override;
    void growingTextViewWillChangeHeight(ui::GrowingTextView*, double height) override;
    void moveFooter(double keyboardHeight, double duration);

    ReplyViewDelegate* m_delegate = nullptr;
    ui::View* m_footer = nullptr;
    ui::GrowingTextView* m_input = nullptr;
    ui::Button* m_button = nullptr;
};
