/*
 * Titles the content screen "孩子的作业" and paints its view white after the base setup.
 */
#include "ZVChildHomeworkViewController.h"

#include "View.h"

void ZVChildHomeworkViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setTitle(QStringLiteral("孩子的作业"));
    view()->setBackgroundColor(QColor(255, 255, 255));
}
