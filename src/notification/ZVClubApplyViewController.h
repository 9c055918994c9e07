#pragma once
#include "ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextView;
} // namespace ui

// A club notice with fixed placeholder content and a look button that opens the club
// invitation page. Nothing in the app opens it yet; it makes no request.
class ZVClubApplyViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr double kDetailTop = 85;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void lookClick();
    static float heightForString(const QString& text, float fontSize, float width);

    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* clubNameLabel() const { return m_clubNameLabel; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    ui::TextView* detailTextView() const { return m_detailTextView; }
    ui::Button* lookButton() const { return m_lookButton; }
    double detailHeight() const { return m_detailHeight; }

private:
    ui::ImageView* m_avatarImageView = nullptr;
    ui::Label* m_clubNameLabel = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::TextView* m_detailTextView = nullptr;
    ui::Button* m_lookButton = nullptr;
    double m_detailHeight = 0;
};
