#pragma once
#include "TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A single person among the receivers of a sent notification: avatar, name and, under the name,
// a class line; "已读" shows on the right once the person has read it.
class ZVSendObjectTableViewCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit ZVSendObjectTableViewCell(const QString& reuseIdentifier);

    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* nameLabel() const { return m_nameLabel; }
    ui::Label* classLabel() const { return m_classLabel; }

    void layoutSubviews() override;

private:
    ui::ImageView* m_avatarImageView;
    ui::Label* m_nameLabel;
    ui::Label* m_classLabel;
};
