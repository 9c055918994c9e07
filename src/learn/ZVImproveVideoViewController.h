#pragma once
#include "ViewController.h"

class ZVVideView;

// A screen that plays the sample explanation video in a movie player page.
class ZVImproveVideoViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVImproveVideoViewController();
    ~ZVImproveVideoViewController() override;
    ZVVideView* videoView() const { return m_videoView; }
    void viewDidLoad() override;

private:
    ZVVideView* m_videoView = nullptr;
};
