#pragma once
#include "ZVGetGraderGroupArrModel.h"

#include <QList>
#include <QStringList>
#include <memory>

// What the colleague picker hands the composer when the teacher taps "完成": the picked
// colleagues' ids with their names at the same positions, and the whole group list with its
// marks, given back to the picker at its next opening.
class changeTeacherIdDelegate {
public:
    virtual ~changeTeacherIdDelegate() = default;
    virtual void changeTeacherId(const QStringList& ids, const QList<std::shared_ptr<ZVGetGraderGroupArrModel>>& allArr,
                                 const QStringList& teacherNames) = 0;
};
