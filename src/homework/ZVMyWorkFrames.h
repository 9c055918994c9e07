#pragma once
#include "ZVImageShowFrame.h"

#include <memory>

class ZVWorkDetailModel;

// The heights of the own-answer row of a homework detail, worked out when the detail arrives
// and again on every fold or unfold, and kept on the detail record.
class ZVMyWorkFrames {
public:
    static std::shared_ptr<ZVMyWorkFrames> framesFromWork(const ZVWorkDetailModel& work);

    double contentHeight = 0;   // the answer text as shown (40 while a taller one is folded)
    bool foldable = false;      // the text needs more than the two lines a folded one keeps
    double firstViewHeight = 0; // finish time, best score, answer text and fold button
    std::shared_ptr<ZVImageShowFrame> fileShowFrame; // photos and videos; none without them
    // Under the top part: the recording's top (past the badge, if any) and the pictures' (past
    // the recording too).
    double audioTop = 10;
    double imagesTop = 10;
    double cellHeight = 0;
};
