#pragma once
#include "TextField.h"
#include "TextView.h"
#include "View.h"

namespace ui {

class GrowingTextView;
class Label;

class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldBeginEditing(GrowingTextView*) { return true; }
    virtual void growingTextViewDidBeginEditing(GrowingTextView*) {}
    virtual void growingTextViewDidEndEditing(GrowingTextView*) {}
    virtual bool growingTextViewShouldChangeTextInRange(GrowingTextView*, int /*start*/, int /*length*/,
                                                        const QString& /*text*/)
    {
        return true;
    }
    // Every change of the text, by the user or by setText.
    virtual void growingTextViewDidChange(GrowingTextView*) {}
    // The input is about to take this height (its owner usually grows around it).
    virtual void growingTextViewWillChangeHeight(GrowingTextView*, double /*height*/) {}
    virtual void growingTextViewDidChangeHeight(GrowingTextView*, double /*height*/) {}
};

// A multi-line text input that grows with its text between a minimum and a maximum number
// of lines, with a placeholder while empty. While the text fits its minimum lines it keeps
// the height its owner gave it.
class GrowingTextView : public View, private TextViewDelegate {
    Q_OBJECT
public:
    explicit GrowingTextView(const Rect& frame = {}, QWidget* parent = nullptr);

    TextView* internalTextView() const { return m_textView; }
    GrowingTextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(GrowingTextViewDelegate* d) { m_delegate = d; }

    QString text() const;
    // Replaces the text and reports the change to the delegate, as typing does.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& text);
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);
    QFont font() const;
    void setFont(const QFont& font);
    int minNumberOfLines() const { return m_minLines; }
    void setMinNumberOfLines(int n);
    int maxNumberOfLines() const { return m_maxLines; }
    void setMaxNumberOfLines(int n);
    bool isScrollable() const { return m_scrollable; }
    void setIsScrollable(bool on);
    // Space between the bounds and the inner text view.
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& inset);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType t) { m_keyboardType = t; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { m_returnKeyType = t; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // The heights of the minimum and maximum number of lines.
    double minHeight() const;
    double maxHeight() const;
    // Measures the text and takes the height it needs, telling the delegate.
    void refreshHeight();

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;

private:
    bool textViewShouldBeginEditing(TextView*) override;
    void textViewDidBeginEditing(TextView*) override;
    void textViewDidEndEditing(TextView*) override;
    bool textViewShouldChangeTextInRange(TextView*, int start, int length, const QString& text) override;
    void textViewDidChange(TextView*) override;
    double heightForLines(int lines) const;
    double neededHeight() const;
    void updatePlaceholder();

    TextView* m_textView = nullptr;
    Label* m_placeholder = nullptr;
    GrowingTextViewDelegate* m_delegate = nullptr;
    EdgeInsets m_contentInset;
    int m_minLines = 1;
    int m_maxLines = 3;
    double m_baseHeight = 0;
    bool m_scrollable = true;
    bool m_growing = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
};

} // namespace ui
