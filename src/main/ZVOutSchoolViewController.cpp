/*
 * Gives the "用户离校" screen its title, unextended edges and white background, after the shared
 * content-screen set-up.
 */
#include "ZVOutSchoolViewController.h"

#include "View.h"

void ZVOutSchoolViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setTitle(QStringLiteral("用户离校"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(QColor(255, 255, 255));
}
