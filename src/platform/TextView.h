#pragma once
#include "TextLayout.h"
#include "View.h"

class QPlainTextEdit;

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) {}
    virtual bool textViewShouldEndEditing(TextView*) { return true; }
    virtual void textViewDidEndEditing(TextView*) {}
    // range in UTF-16 units of the current text; false refuses the change.
    virtual bool textViewShouldChangeTextInRange(TextView*, int /*start*/, int /*length*/, const QString& /*text*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView*) {}
};

// A multi-line text input (or read-only text). Edits by the user post the platform's
// notifications and tell the delegate; programmatic text changes do neither.
class TextView : public View {
    Q_OBJECT
public:
    static inline const QString TextDidBeginEditingNotification = QStringLiteral("UITextViewTextDidBeginEditingNotification");
    static inline const QString TextDidChangeNotification = QStringLiteral("UITextViewTextDidChangeNotification");
    static inline const QString TextDidEndEditingNotification = QStringLiteral("UITextViewTextDidEndEditingNotification");

    static constexpr double kDefaultLineFragmentPadding = 5;

    explicit TextView(const Rect& frame = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return m_editable; }
    void setEditable(bool on);
    bool isScrollEnabled() const { return m_scroll; }
    void setScrollEnabled(bool on);
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    // The room kept free at each end of every line, inside the container inset: the phone keeps
    // 5 points, and a placeholder laid over an empty text view is placed for them.
    double lineFragmentPadding() const { return m_padding; }
    void setLineFragmentPadding(double padding);
    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* d) { m_delegate = d; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // The height the text needs at the current width (growing inputs use it).
    double contentHeight() const;

    bool askShouldChange(int start, int length, const QString& replacement);
    QPlainTextEdit* editor() const { return m_edit; }
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

private:
    friend class TextViewEditor;
    void applyPalette();
    // Where the text is laid out: the bounds less the container inset and the line padding.
    Rect textRect() const;
    void editingBegan();
    void editingEnded();
    void userChanged();
    QPlainTextEdit* m_edit = nullptr;
    TextViewDelegate* m_delegate = nullptr;
    QColor m_textColor = QColor(0, 0, 0);
    TextAlignment m_alignment = TextAlignment::Left;
    EdgeInsets m_inset{8, 0, 8, 0};
    double m_padding = kDefaultLineFragmentPadding;
    bool m_editable = true;
    bool m_scroll = true;
    bool m_editing = false;
    bool m_settingText = false;
};

} // namespace ui
