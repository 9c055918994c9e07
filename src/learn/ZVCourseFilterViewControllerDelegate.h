#pragma once
#include "ZVSubjectModel.h"

#include <QList>
#include <memory>

class ZVCourseFilterViewController;

// How the course filter hands its choice back to the class timeline. The list hand-back is
// optional: an opener that keeps no list needs nothing.
class ZVCourseFilterViewControllerDelegate {
public:
    virtual ~ZVCourseFilterViewControllerDelegate() = default;
    // A subject other than the chosen one was tapped; index is its position in the list.
    virtual void courseVC(ZVCourseFilterViewController* vc, qint64 didSelectIndex) = 0;
    // "全部" was tapped while a subject was chosen.
    virtual void allCourse() = 0;
    // The class's subjects arrived from the server.
    virtual void courseVC(ZVCourseFilterViewController*, const QList<std::shared_ptr<ZVSubjectModel>>& /*hadDataWithList*/) {}
};
