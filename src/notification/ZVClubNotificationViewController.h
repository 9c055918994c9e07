#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class ZVNotPageHeaderView;

// The club invitation page with fixed placeholder content, on a page of its own without the
// title bar. Joining and refusing do nothing yet; the header's back button leaves.
class ZVClubNotificationViewController : public ui::ViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backClick();
    void moreClick() {}

    ui::Button* backButton() const;
    ui::Button* moreButton() const;
    ZVNotPageHeaderView* headerImageView() const { return m_headerImageView; }
    ui::Label* headerTitleLabel() const;
    ui::ImageView* headerAvatarImageView() const { return m_headerAvatarImageView; }
    ui::Label* clubNamelabel() const { return m_clubNamelabel; }
    ui::Label* clubTimeLabel() const { return m_clubTimeLabel; }
    ui::Label* clubLabel() const { return m_clubLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* addClubButton() const { return m_addClubButton; }
    ui::Button* refuseButton() const { return m_refuseButton; }

private:
    void placeOutlets();

    ZVNotPageHeaderView* m_headerImageView = nullptr;
    ui::ImageView* m_headerAvatarImageView = nullptr;
    ui::Label* m_clubNamelabel = nullptr;
    ui::Label* m_clubTimeLabel = nullptr;
    ui::Label* m_clubLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_addClubButton = nullptr;
    ui::Button* m_refuseButton = nullptr;
};
