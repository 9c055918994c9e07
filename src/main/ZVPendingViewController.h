#pragma once
#include "ViewController.h"
#include "ZVScreenRegistry.h"

// Stands in for a pushed screen whose class is not registered yet: a blank page under the
// bar that keeps the name and what it was given, so that the hand-off can be followed.
class ZVPendingViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVPendingViewController(QString className, ZVScreenArgs args);
    QString className() const { return m_className; }
    const ZVScreenArgs& args() const { return m_args; }
    void viewDidLoad() override;

private:
    QString m_className;
    ZVScreenArgs m_args;
};
