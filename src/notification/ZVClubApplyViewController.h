#pragma once
#include "ViewController.h"

namespace ui {
class Button;
}
class ZVNotTextDetailView;

// A club notice with fixed placeholder content and a look button that opens the club
// invitation page. Nothing in the app opens it yet; it makes no request.
class ZVClubApplyViewController : public ui::ViewController {
    Q_OBJECT
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void lookClick();
    static float heightForString(const QString& text, float fontSize, float width);

    // The outlets: the club's picture, its name, the time and the text.
    ZVNotTextDetailView* page() const { return m_page; }
    ui::Button* lookButton() const { return m_lookButton; }
    double detailHeight() const { return m_detailHeight; }

private:
    ZVNotTextDetailView* m_page = nullptr;
    ui::Button* m_lookButton = nullptr;
    double m_detailHeight = 0;
};
