/*
 * A blank white page titled from the arguments it was given, keeping the class name and those
 * arguments.
 */
#include "ZVPendingViewController.h"

#include "View.h"

ZVPendingViewController::ZVPendingViewController(QString className, ZVScreenArgs args)
    : m_className(std::move(className)), m_args(std::move(args))
{
    setTitle(m_args.title);
}

void ZVPendingViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(255, 255, 255));
}
