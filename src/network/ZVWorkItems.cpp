#include "ZVWorkItems.h"

#include "ZVCommonVariable.h"
#include "ZVWorkFormat.h"

std::shared_ptr<ZVWork> ZVWorkItems::work() const
{
    auto w = std::make_shared<ZVWork>();
    if (const auto user = ZVCommonVariable::sharedZVCommonVariable().user()) {
        w->userId = user->userId;
        w->userName = user->userName;
        w->userIcon = user->userHead;
        w->userPosition = user->positionName;
    }
    w->setTaskType(taskType);
    w->publishTime = publishTime;
    w->endTime = requireCommitTime;
    // A preview homework's text is its first item's.
    if (ZVWorkFormat::integerValue(taskType) == 1) {
        if (!workItems.isEmpty() && workItems.first())
            w->setContent(workItems.first()->itemContext);
    } else {
        w->setContent(context);
    }
    w->englishWords = englishWords;
    w->setAudio(tapeFileUrl);
    w->taskCount = workItemNum;
    w->setCourseName(subjectName);
    w->setLessonName(unitName);
    w->setStudentCount(workStudentNum);
    w->setFinishedCount(workSubStudentNum);
    return w;
}
