#pragma once
#include "TableViewCell.h"
#include "ZVNoticationModel.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One unread notification in the drawer: sender picture, title, two lines of text and the
// "标为已读" button, whose tag is the row's index.
class ZVNotificationTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "reuse";
    static constexpr double kRowHeight = 100;

    ZVNotificationTableViewCell();

    ui::ImageView* titleImageView() const { return m_titleImageView; }
    ui::Label* titleLabel() const { return m_titleLabel; }
    ui::Label* detailsLabel() const { return m_detailsLabel; }
    ui::Button* alreadyButton() const { return m_alreadyButton; }

    void setModel(const std::shared_ptr<ZVNoticationModel>& model);
    std::shared_ptr<ZVNoticationModel> model() const { return m_model; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_titleImageView;
    ui::Label* m_titleLabel;
    ui::Label* m_detailsLabel;
    ui::Button* m_alreadyButton;
    std::shared_ptr<ZVNoticationModel> m_model;
};
