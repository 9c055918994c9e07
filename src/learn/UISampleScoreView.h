#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
}

// One badge counter of a course header: the badge and "x" with its count.
class UISampleScoreView : public ui::View {
    Q_OBJECT
public:
    explicit UISampleScoreView(const ui::Rect& frame);
    ui::ImageView* imageView() const { return m_imageView; }
    ui::Label* numLabel() const { return m_numLabel; }

private:
    ui::ImageView* m_imageView = nullptr;
    ui::Label* m_numLabel = nullptr;
};
