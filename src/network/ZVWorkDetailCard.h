#pragma once
#include "ZVWork.h"
#include "ZVWorkFormat.h"

#include <memory>

// The card record at the head of a homework's detail, from either answer that carries the
// detail (the published one and the items of one's own). Who published it is left to the caller.
template <class Detail>
std::shared_ptr<ZVWork> zvWorkDetailCard(const Detail& detail)
{
    auto w = std::make_shared<ZVWork>();
    w->setTaskType(detail.taskType);
    w->publishTime = detail.publishTime;
    w->endTime = detail.requireCommitTime;
    // A preview homework's text is its first item's; one whose item has no text of its own
    // shows the homework's, as the lists do, rather than a blank.
    const auto& first = detail.workItems.isEmpty() ? nullptr : detail.workItems.first();
    if (ZVWorkFormat::integerValue(detail.taskType) == 1 && first && !ZVWorkFormat::isBlank(first->itemContext))
        w->setContent(first->itemContext);
    else
        w->setContent(detail.context);
    w->englishWords = detail.englishWords;
    w->setAudio(detail.tapeFileUrl);
    w->taskCount = detail.workItemNum;
    w->setCourseName(detail.subjectName);
    w->setLessonName(detail.unitName);
    w->setStudentCount(detail.workStudentNum);
    w->setFinishedCount(detail.workSubStudentNum);
    return w;
}
