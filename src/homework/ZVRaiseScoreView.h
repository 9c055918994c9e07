#pragma once
#include "View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The badge under a score-booster answer: the challenge level's picture and the result text.
class ZVRaiseScoreView : public ui::View {
    Q_OBJECT
public:
    static ZVRaiseScoreView* createInstance();
    explicit ZVRaiseScoreView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::ImageView* icon() const { return m_icon; }
    ui::Label* scoreContext() const { return m_scoreContext; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_icon = nullptr;
    ui::Label* m_scoreContext = nullptr;
};
