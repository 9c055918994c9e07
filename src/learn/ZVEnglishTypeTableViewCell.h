#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// One word type of a category: its name, the pass mark once it is fully done, and the load
// button that tells whether its words are on the phone (download arrow), arriving (the arrow
// animating) or stored (go arrow).
class ZVEnglishTypeTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "englishTypeCell";
    static constexpr double kHeight = 91;
    // One cycle of the downloading animation.
    static constexpr double kLoadingCycle = 2.0;

    ZVEnglishTypeTableViewCell();

    quint64 downType() const { return m_downType; }
    // 0 not stored, 1 downloading, 2 stored; any other value changes nothing.
    void setDownType(quint64 downType);
    bool isPass() const { return m_pass; }
    void setPass(bool pass);

    ui::View* baseView() const { return m_baseView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Button* passButton() const { return m_passButton; }
    ui::Button* loadButton() const { return m_loadButton; }

    void layoutSubviews() override;

private:
    quint64 m_downType = 0;
    bool m_pass = false;
    ui::View* m_baseView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Button* m_passButton = nullptr;
    ui::Button* m_loadButton = nullptr;
};
