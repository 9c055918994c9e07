#pragma once
#include "View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The class header over the stretchy picture of the class timeline and the about page: the
// school badge, a line for the head teacher, a line for the school and, for the class replay, a
// small grade badge. The owner fills texts and pictures; the parts are laid out once, for the
// frame the header is made with.
class ZVEliteClassInfoView : public ui::View {
    Q_OBJECT
public:
    explicit ZVEliteClassInfoView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* topLabel() const { return m_topLabel; }
    ui::Label* bottomLabel() const { return m_bottomLabel; }
    ui::Button* gradeButton() const { return m_gradeButton; }

private:
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_topLabel = nullptr;
    ui::Label* m_bottomLabel = nullptr;
    ui::Button* m_gradeButton = nullptr;
};
