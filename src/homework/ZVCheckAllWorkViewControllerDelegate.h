#pragma once
#include <QString>

class ZVCheckAllWorkViewController;

// Told when every answer of a subject and class has been corrected at once.
class ZVCheckAllWorkViewControllerDelegate {
public:
    virtual ~ZVCheckAllWorkViewControllerDelegate() = default;
    virtual void didCheckAllWithClassId(ZVCheckAllWorkViewController*, const QString& /*classId*/) {}
};
