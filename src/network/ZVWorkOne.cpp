/*
 * Turns a student or parent list entry into a new ZVWork card record. It copies field by field and
 * maps this list's names, such as workId, workType, context and files, onto the card's setters and
 * fields.
 */
#include "ZVWorkOne.h"

std::shared_ptr<ZVWork> ZVWorkOne::work() const
{
    auto w = std::make_shared<ZVWork>();
    w->userId = userId;
    w->userName = userName;
    w->userIcon = userIcon;
    w->userPosition = userPosition;
    w->setTaskId(workId);
    w->setTaskType(workType);
    w->publishTime = publishTime;
    w->endTime = requireCommitTime;
    w->setContent(context);
    w->englishWords = englishWords;
    w->setAudio(tapeFileUrl);
    w->taskCount = workItemNum;
    w->setCourseName(subjectName);
    w->setLessonName(unitName);
    w->setStudentCount(workStudentNum);
    w->setFinishedCount(workSubStudentNum);
    // classes and files are lists of shared pointers, so the card points to the same class and
    // resource records as this entry.
    w->classes = classes;
    w->resources = files;
    w->finishStatus = finishStatus;
    w->setExpireStatus(expireStatus);
    return w;
}
