#pragma once
#include "TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A row of the accessory picker's list of cloud works: the kind icon, the work's name and the
// choice mark. It has no behaviour of its own; the picker fills it and marks it.
class ZVAccessoryOneTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "AccessoryOneTableViewCell";
    static constexpr double kHeight = 49;
    explicit ZVAccessoryOneTableViewCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    ui::ImageView* typeImageView() const { return m_typeImageView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Button* selectedButton() const { return m_selectedButton; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_typeImageView = nullptr;
    ui::Label* m_titleLabel = nullptr;
    ui::Button* m_selectedButton = nullptr;
};
