/*
 * A class-home screen fixed to class type 1, set before the base's viewDidLoad runs. Loading hides
 * the view tagged 24 and titles the bar, and each appearance hides the stack's navigation bar.
 */
#include "ZVRecurrenceViewController.h"

#include "NavigationController.h"
#include "ZVCommonVariable.h"

ZVRecurrenceViewController::ZVRecurrenceViewController() { m_type = 1; }

void ZVRecurrenceViewController::viewDidLoad()
{
    ZVEliteClassHomeViewController::viewDidLoad();
    if (ui::View* about = topView()->viewWithTag(24))
        about->setHidden(true);
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // Students get the plain title. Any other duty, or no user, gets the child's name after the
    // bar, or nothing after it when no child is set.
    if (user && user->dutyId == u"STUDENT")
        navbar()->setText(QStringLiteral("课堂重现"));
    else
        navbar()->setText(QStringLiteral("课堂重现|%1").arg(childrenInfo() ? childrenInfo()->studentName : QString()));
}

void ZVRecurrenceViewController::viewDidAppear(bool animated)
{
    ZVEliteClassHomeViewController::viewDidAppear(animated);
    if (ui::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}
