#pragma once
#include "Control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The tappable bar that shows a filter's caption and its current value ("孩子筛选" on the
// learning hub, "科目筛选" on the class timeline). It only shows what its owner sets and reports
// taps: the owner adds its own touch-up-inside action. Owners make it 50 points high.
class ZVFilterResultView : public ui::Control {
    Q_OBJECT
public:
    explicit ZVFilterResultView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* textLabel() const { return m_textLabel; }
    ui::View* boxView() const { return m_boxView; }
    ui::ImageView* arrowView() const { return m_arrowView; }

private:
    ui::View* m_boxView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_textLabel = nullptr;
    ui::ImageView* m_arrowView = nullptr;
};
