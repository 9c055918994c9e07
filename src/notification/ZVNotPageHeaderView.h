#pragma once
#include "ImageView.h"

#include <functional>

namespace ui {
class Button;
class Label;
} // namespace ui

// The header of a notification page that hides the title bar: a picture as wide as the screen
// with a white centred title, a back button at its left and a "more" button at its right.
class ZVNotPageHeaderView : public ui::ImageView {
    Q_OBJECT
public:
    static constexpr double kHeight = 164;

    ZVNotPageHeaderView(double width, const QString& title, std::function<void()> back, std::function<void()> more);

    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Button* backButton() const { return m_backButton; }
    ui::Button* moreButton() const { return m_moreButton; }

private:
    ui::Label* m_titleLabel;
    ui::Button* m_backButton;
    ui::Button* m_moreButton;
};
