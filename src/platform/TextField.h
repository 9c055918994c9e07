#pragma once
#include "Control.h"
#include "TextLayout.h"

class QLineEdit;

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField*) { return true; }
    virtual void textFieldDidBeginEditing(TextField*) {}
    virtual bool textFieldShouldEndEditing(TextField*) { return true; }
    virtual void textFieldDidEndEditing(TextField*) {}
    // range: start and length in UTF-16 units of the current text; false refuses the change.
    virtual bool textFieldShouldChangeCharactersInRange(TextField*, int /*start*/, int /*length*/,
                                                        const QString& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField*) { return true; }
    // The return key: true lets the field do its default (nothing beyond the
    // editing-did-end-on-exit actions); the field never ends editing by itself.
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

// A one-line text input. Editing posts the platform's notifications (begin, change, end) with
// the field as the object; programmatic text changes post none, as on the phone.
class TextField : public Control {
    Q_OBJECT
public:
    static inline const QString TextDidBeginEditingNotification = QStringLiteral("UITextFieldTextDidBeginEditingNotification");
    static inline const QString TextDidChangeNotification = QStringLiteral("UITextFieldTextDidChangeNotification");
    static inline const QString TextDidEndEditingNotification = QStringLiteral("UITextFieldTextDidEndEditingNotification");

    explicit TextField(const Rect& frame = {}, QWidget* parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& text);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool on);
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType t) { m_keyboardType = t; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { m_returnKeyType = t; }
    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* d) { m_delegate = d; }
    void setEnabled(bool enabled) override;

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    bool isEditing() const { return m_editing; }

    // Where the text goes, in bounds coordinates; subclasses move it (inset rows).
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }

    // Used by the platform's key handling; true when the delegate lets the edit through.
    bool askShouldChange(int start, int length, const QString& replacement);
    bool handleReturn();
    QLineEdit* editor() const { return m_edit; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyPalette();
    void editingBegan();
    void editingEnded();
    QLineEdit* m_edit = nullptr;
    TextFieldDelegate* m_delegate = nullptr;
    QColor m_textColor = QColor(0, 0, 0);
    QColor m_placeholderColor = QColor(0xC7, 0xC7, 0xCD);
    TextAlignment m_alignment = TextAlignment::Left;
    TextBorderStyle m_borderStyle = TextBorderStyle::None;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    bool m_secure = false;
    bool m_editing = false;
    friend class TextFieldEditor;
};

} // namespace ui
