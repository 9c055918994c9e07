/*
 * Creates the video view when the screen's view loads, sized to that view's bounds at that moment,
 * and adds it to that view.
 */
#include "ZVImproveVideoViewController.h"

#include "ZVVideView.h"

ZVImproveVideoViewController::ZVImproveVideoViewController() = default;
ZVImproveVideoViewController::~ZVImproveVideoViewController() = default;

void ZVImproveVideoViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::None);
    m_videoView = new ZVVideView(view()->bounds());
    view()->addSubview(m_videoView);
}
