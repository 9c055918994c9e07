/*
 * Builds the screen from two views with fixed frames: the progress panel at 10, 75 high, and the
 * not-submitted bar under it at 95, with 10 between them.
 */
#include "ZVPreviewWorkContextViewController.h"

#include "Color.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"
#include "ZVFinishDetailView.h"
#include "ZVNotSubmitView2.h"

ZVPreviewWorkContextViewController::ZVPreviewWorkContextViewController() = default;

void ZVPreviewWorkContextViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const double W = ui::Screen::mainScreen().size().width;
    setTitle(QStringLiteral("完成详情"));
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_finishView = new ZVFinishDetailView(ui::Rect(0, 10, W, 75));
    view()->addSubview(m_finishView);
    m_notSubmitView = new ZVNotSubmitView2(ui::Rect(0, 95, W, 80));
    view()->addSubview(m_notSubmitView);
}
