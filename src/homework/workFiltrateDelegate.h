#pragma once
#include "ZVClassModel.h"
#include "ZVSubjectModel.h"

#include <memory>

// Hears the filter's choice: the subject and the class picked (each may be the filter's "全部",
// a model without an id, which restricts nothing).
class workFiltrateDelegate {
public:
    virtual ~workFiltrateDelegate() = default;
    virtual void workFiltrateDic(const std::shared_ptr<ZVSubjectModel>& subjects, const std::shared_ptr<ZVClassModel>& classes) = 0;
};
