#pragma once
#include "ZVNotListTableViewCell.h"

namespace ui {
class ImageView;
}

// A received notification in normal mode: the sender's avatar at the left, then title, time
// and two lines of text. (The name runs against the list it serves, as the row classes do.)
class ZVSendNot1TableViewCell : public ZVNotListTableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ZVSendNot1TableViewCell";

    ZVSendNot1TableViewCell();

    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    // The sender's picture from its address; "menu_role_header_default" until it has loaded,
    // and for an empty address or one that does not load.
    void setAvatarURL(const QString& url);

    void layoutSubviews() override;

protected:
    explicit ZVSendNot1TableViewCell(const QString& reuseIdentifier);
    // Where the avatar sits, and how far right of it the title and time (titleGap) and the text
    // (textGap) start.
    virtual double avatarLeft() const { return 15; }
    virtual double titleGap() const { return 11; }
    virtual double textGap() const { return 15; }

private:
    ui::ImageView* m_avatarImageView;
};
