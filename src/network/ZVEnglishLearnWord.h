#pragma once
#include "ZVModel.h"

// One word or sentence of a spoken-English category.
class ZVEnglishLearnWord : public ZVModel {
    ZV_MODEL(ZVEnglishLearnWord, ZVModel)
    ZV_FIELD(QString, enWord);   // the English text; the scoring's reference text
    ZV_FIELD(QString, chWord);   // its Chinese meaning
    ZV_FIELD(QString, ekCode);   // code of its category
    ZV_FIELD(QString, eOrder);   // position in the category, from 1
    ZV_FIELD(QString, score);    // the user's best score so far
    ZV_FIELD(QString, enId);     // id of the word
    ZV_FIELD(QString, fileUrl);  // address of the reference audio (MP3)
public:
    QString recordId;   // the user's last recording of the word; never in an answer
    QString tempScore;  // score of that recording; never in an answer
};
