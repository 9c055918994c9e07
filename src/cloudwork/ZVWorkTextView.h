#pragma once
#include "TextView.h"
#include "View.h"

namespace ui {
class Label;
} // namespace ui

// An answer box with a placeholder: a pencil and a grey hint over the empty text, gone once
// the first character is typed and back when the last one is deleted. The screen that uses it
// sets the hint's text.
class ZVWorkTextView : public ui::View, public ui::TextViewDelegate {
    Q_OBJECT
public:
    explicit ZVWorkTextView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::TextView* textView() const { return m_textView; }
    ui::View* placeView() const { return m_placeView; }
    ui::Label* placeLabel() const { return m_placeLabel; }

    // Always allows the change; shows or hides the placeholder for it. A screen that takes the
    // text view's delegate over hands its changes on here so the placeholder keeps working.
    bool textViewShouldChangeTextInRange(ui::TextView* textView, int start, int length, const QString& text) override;

private:
    ui::TextView* m_textView = nullptr;
    ui::View* m_placeView = nullptr;
    ui::Label* m_placeLabel = nullptr;
};
