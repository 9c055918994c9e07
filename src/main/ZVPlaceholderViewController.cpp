/*
 * Keeps the row's screen class name, takes the row's title, and paints the loaded view white over
 * the base setup.
 */
#include "ZVPlaceholderViewController.h"

#include "View.h"

ZVPlaceholderViewController::ZVPlaceholderViewController(QString className, const QString& title)
    : m_className(std::move(className))
{
    setTitle(title);
}

void ZVPlaceholderViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(255, 255, 255));
}
