#pragma once
#include "TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row with a photo on the left and a name above a detail beside it.
class ZVMyInfoViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit ZVMyInfoViewCell(const QString& reuseIdentifier = {});

    ui::ImageView* photoView() const { return m_photoView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_photoView = nullptr;
    ui::Label* m_nameLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
};
