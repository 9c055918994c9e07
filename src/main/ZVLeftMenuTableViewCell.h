#pragma once
#include "TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One side-menu row: selection dot, icon and title, laid out for the cell's first size.
class ZVLeftMenuTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "cell2";
    ZVLeftMenuTableViewCell();

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::ImageView* dianView() const { return m_dianView; }
    bool check() const { return m_check; }
    // The dot shows on the selected row only.
    void setCheck(bool check);

private:
    ui::ImageView* m_photoView;
    ui::Label* m_titleLabel;
    ui::ImageView* m_dianView;
    bool m_check = false;
};
