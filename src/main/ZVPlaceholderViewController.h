#pragma once
#include "ZVContentViewController.h"

// The content screen of a side-menu row whose screen class is not registered yet: the title
// bar, its buttons and the drawer of every content screen, under the row's title.
class ZVPlaceholderViewController : public ZVContentViewController {
    Q_OBJECT
public:
    ZVPlaceholderViewController(QString className, const QString& title);
    QString className() const { return m_className; }
    void viewDidLoad() override;

private:
    QString m_className;
};
