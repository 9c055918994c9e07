#pragma once
#include "Geometry.h"
#include "ZVImageShowFrame.h"

#include <memory>

class ZVCommituser;

// The layout of one submission row, worked out once per answer (and again when its role,
// scene, section head, fold state or comments change) and kept on the answer, so that the
// table reads heights without measuring text.
class ZVCommitFrames {
public:
    static std::shared_ptr<ZVCommitFrames> framesFromCommituser(ZVCommituser& commituser);
    // The info view's height for an answer text t high (t < 0: a blank answer): a long text
    // keeps 40 points while folded.
    static double infoViewHeight(double answerHeight, bool contentExpand);

    ui::Rect seperateFrame;     // the gap above the row
    ui::Rect workInfoViewFrame; // head picture, name, time and answer text
    double answerHeight = 0;    // the whole answer text at 14 points (0 when blank)
    ui::Rect raiseScoreFrame;   // the badge of a score-booster answer
    ui::Rect syncClassFrame;    // the score table of a synchronous-classroom answer
    std::shared_ptr<ZVImageShowFrame> imageShowFrame; // none without attachments
    ui::Rect cmtFrame;          // the comment list
    double contentHeight = 0;   // the row height
};
