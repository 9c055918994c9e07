/*
 * Titles a white page as the upload history; it shows nothing else.
 */
#include "ZVResourceHistoryViewController.h"

#include "Color.h"

void ZVResourceHistoryViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::colors::white());
    setTitle(QStringLiteral("上传记录"));
}
