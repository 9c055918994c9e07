#pragma once
#include "AttributedString.h"
#include "TextLayout.h"
#include "View.h"

#include <memory>

namespace ui {

// A text label: one font and colour, or attributed text; alignment, number of lines (0: as
// many as needed), line break and truncation; text centred vertically in the bounds.
// It takes no touches unless user interaction is switched on.
class Label : public View {
    Q_OBJECT
public:
    explicit Label(const Rect& frame = {}, QWidget* parent = nullptr);
    ~Label() override;

    QString text() const { return m_text.string(); }
    void setText(const QString& text);
    const AttributedString& attributedText() const { return m_text; }
    void setAttributedText(const AttributedString& text);
    bool hasAttributedText() const { return m_attributed; }
    QFont font() const { return m_style.font; }
    void setFont(const QFont& font);
    QColor textColor() const { return m_style.color; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_style.alignment; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return m_style.numberOfLines; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return m_style.lineBreak; }
    void setLineBreakMode(LineBreakMode mode);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    Point shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Point offset);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Width available for wrapping when sizing a multi-line label.
    double preferredMaxLayoutWidth() const { return m_preferredMaxWidth; }
    void setPreferredMaxLayoutWidth(double w) { m_preferredMaxWidth = w; }

    // The text as the label draws it in its bounds, line by line ("\n" between them), cut
    // with "…" where its line break mode cuts it.
    QString shownText() const;

    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) override;

private:
    // The text changed: laid out again at the next paint.
    void textChanged();
    AttributedString m_text;
    TextLayout::Style m_style;
    QColor m_shadowColor;
    Point m_shadowOffset{0, -1};
    double m_preferredMaxWidth = 0;
    bool m_attributed = false;
    bool m_enabled = true;
    std::unique_ptr<TextLayout::Cache> m_laidOut;
};

} // namespace ui
