#pragma once
#include "GrowingTextView.h"
#include "RefCounted.h"
#include "View.h"

namespace ui {
class Button;
class TapGestureRecognizer;
} // namespace ui

class CKInputView;

class CKInputViewDelegate {
public:
    virtual ~CKInputViewDelegate() = default;
    virtual void willSendContent(CKInputView* inputView, const QString& content) = 0;
};

// The comment bar kept at the bottom of a screen: a growing input and "发表". It is lifted
// above the keyboard while the user types (between addObserver and removeObserver) and
// grows upward with its text. Sending leaves the text and the focus as they are: the opener
// resets the bar once the comment was accepted.
class CKInputView : public ui::View, private ui::GrowingTextViewDelegate {
    Q_OBJECT
public:
    CKInputView();
    ~CKInputView() override;

    CKInputViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CKInputViewDelegate* delegate) { m_delegate = delegate; }
    ui::GrowingTextView* replyInputView();
    ui::Button* replyButton();
    // The clear view laid under the bar while typing; a tap on it ends the typing.
    ui::View* tapView();

    void addObserver();
    void removeObserver();
    void setFirstResponder(bool first);
    void reset();

    void layoutSubviews() override;

private:
    void growingTextViewDidBeginEditing(ui::GrowingTextView*) override;
    void growingTextViewDidEndEditing(ui::GrowingTextView*) override;
    void growingTextViewDidChange(ui::GrowingTextView*) override;
    void growingTextViewWillChangeHeight(ui::GrowingTextView*, double height) override;
    void keyboardWillShow(const ui::Rect& end, double duration);
    void keyboardWillHide(double duration);
    void removeTapView();
    void send();

    CKInputViewDelegate* m_delegate = nullptr;
    ui::Strong<ui::GrowingTextView> m_replyInputView;
    ui::Strong<ui::Button> m_replyButton;
    ui::Strong<ui::View> m_tapView;
};
