#pragma once
#include "ZVModel.h"

// A word or sentence to practise. fileUrl is its reference audio, enId goes back as "eId"
// with a score.
class ZVEnglishLearnWord : public ZVModel {
    ZV_MODEL(ZVEnglishLearnWord, ZVModel)
    ZV_FIELD(QString, enWord);
    ZV_FIELD(QString, chWord);
    ZV_FIELD(QString, ekCode);
    ZV_FIELD(QString, eOrder);
    ZV_FIELD(QString, score);
    ZV_FIELD(QString, enId);
    ZV_FIELD(QString, fileUrl);

public:
    // The user's last take of the word; set on the phone, never in an answer.
    QString recordId;
    QString tempScore;
};
