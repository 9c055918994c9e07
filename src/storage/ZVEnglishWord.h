#pragma once
#include "NSManagedObjectHelper.h"

#include <QString>

// One stored spoken-English word of a category, for one user, with the best score reached.
// A word is told apart by superID, enId and userId together.
class ZVEnglishWord : public NSManagedObjectHelper<ZVEnglishWord> {
    ZV_ENTITY(ZVEnglishWord)
    ZV_ATTRIBUTE(QString, superID, setSuperID);   // the category id given by the caller
    ZV_ATTRIBUTE(QString, ekCode, setEkCode);
    ZV_ATTRIBUTE(QString, enId, setEnId);
    ZV_ATTRIBUTE(QString, enWord, setEnWord);
    ZV_ATTRIBUTE(QString, chWord, setChWord);
    ZV_ATTRIBUTE(int, eOrder, setEOrder);
    ZV_ATTRIBUTE(QString, fileUrl, setFileUrl);
    ZV_ATTRIBUTE(int, score, setScore);
    ZV_ATTRIBUTE(QString, userId, setUserId);
};
