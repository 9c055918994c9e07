#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The club invitation page with fixed placeholder content, on a page of its own without the
// title bar. Joining and refusing do nothing yet; the header's back button leaves.
class ZVClubNotificationViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 164;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backClick();
    void moreClick() {}

    ui::Button* backButton() const { return m_backButton; }
    ui::Button* moreButton() const { return m_moreButton; }
    ui::ImageView* headerImageView() const { return m_headerImageView; }
    ui::Label* headerTitleLabel() const { return m_headerTitleLabel; }
    ui::ImageView* headerAvatarImageView() const { return m_headerAvatarImageView; }
    ui::Label* clubNamelabel() const { return m_clubNamelabel; }
    ui::Label* clubTimeLabel() const { return m_clubTimeLabel; }
    ui::Label* clubLabel() const { return m_clubLabel; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* addClubButton() const { return m_addClubButton; }
    ui::Button* refuseButton() const { return m_refuseButton; }

private:
    void placeOutlets();

    ui::Button* m_backButton = nullptr;
    ui::Button* m_moreButton = nullptr;
    ui::ImageView* m_headerImageView = nullptr;
    ui::Label* m_headerTitleLabel = nullptr;
    ui::ImageView* m_headerAvatarImageView = nullptr;
    ui::Label* m_clubNamelabel = nullptr;
    ui::Label* m_clubTimeLabel = nullptr;
    ui::Label* m_clubLabel = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_addClubButton = nullptr;
    ui::Button* m_refuseButton = nullptr;
};
