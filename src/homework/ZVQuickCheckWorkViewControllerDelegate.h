#pragma once
#include <QString>

class ZVQuickCheckWorkViewController;

// Told when a quick correction of one homework has gone through.
class ZVQuickCheckWorkViewControllerDelegate {
public:
    virtual ~ZVQuickCheckWorkViewControllerDelegate() = default;
    virtual void didFastCheckWithWorkId(ZVQuickCheckWorkViewController*, const QString& /*workId*/) {}
};
