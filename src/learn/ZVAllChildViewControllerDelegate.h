#pragma once
#include <QtGlobal>

class ZVAllChildViewController;

// How the child choice hands the chosen position back to the learning hub.
class ZVAllChildViewControllerDelegate {
public:
    virtual ~ZVAllChildViewControllerDelegate() = default;
    virtual void childVC(ZVAllChildViewController* vc, qint64 didSelectIndex) = 0;
};
