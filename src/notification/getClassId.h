#pragma once
#include "ZVGradeModel.h"

#include <QList>
#include <QStringList>
#include <memory>

// What the class picker hands the composer when the teacher taps "完成": the picked class ids
// with their names at the same positions, the whole grade list with its marks (given back to the
// picker at its next opening) and whether "所有班级" is marked.
class getClassId {
public:
    virtual ~getClassId() = default;
    virtual void getID(const QStringList& ids, const QList<std::shared_ptr<ZVGradeModel>>& allArr,
                       const QStringList& classNames, bool isSelect) = 0;
};
