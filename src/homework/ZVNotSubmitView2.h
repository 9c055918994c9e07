#pragma once
#include "View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The not-submitted bar of the earlier completion layout: a few names of those who have not
// handed in and a reminder button, with sample names until someone fills it.
class ZVNotSubmitView2 : public ui::View {
    Q_OBJECT
public:
    explicit ZVNotSubmitView2(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* namesLabel() const { return m_namesLabel; }
    ui::Button* remindButton() const { return m_remindButton; }

    void layoutSubviews() override;

private:
    ui::Label* m_titleLabel = nullptr;
    ui::Label* m_namesLabel = nullptr;
    ui::Button* m_remindButton = nullptr;
};
