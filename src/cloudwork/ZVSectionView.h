#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The head of a section of the homework detail: a hint with its picture (an overdue homework,
// a child who has not handed in) above the line that says whose homework follows.
class ZVSectionView : public ui::View {
    Q_OBJECT
public:
    static ZVSectionView* createInstance();
    ZVSectionView();

    ui::View* tipView() const { return m_tipView; }
    ui::ImageView* tipImage() const { return m_tipImage; }
    ui::Label* tipLabel() const { return m_tipLabel; }
    ui::Label* workTypeLabel() const { return m_workTypeLabel; }

protected:
    void layoutSubviews() override;

private:
    ui::View* m_tipView = nullptr;
    ui::ImageView* m_tipImage = nullptr;
    ui::Label* m_tipLabel = nullptr;
    ui::Label* m_workTypeLabel = nullptr;
};
