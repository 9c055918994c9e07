#pragma once
#include "View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
} // namespace ui

// The load indicator under the class timeline's top bar: hidden while idle (0), a white
// spinner while a first page loads (1), the (empty) title once it has come (2).
class ZVEliteClassLoadView : public ui::View {
    Q_OBJECT
public:
    explicit ZVEliteClassLoadView(const ui::Rect& frame = {}, QWidget* parent = nullptr);

    ui::ActivityIndicatorView* activityView() const { return m_activityView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    unsigned loadType() const { return m_loadType; }
    // Shows the view first; any value but 0, 1 and 2 changes nothing else.
    void setLoadType(unsigned loadType);

    void layoutSubviews() override;

private:
    ui::ActivityIndicatorView* m_activityView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    unsigned m_loadType = 0;
};
