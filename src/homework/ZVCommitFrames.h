#pragma once
#include "Geometry.h"
#include "ZVImageShowFrame.h"

#include <memory>

class ZVCommituser;

// The layout of one submission row, worked out once per answer (and again when its role,
// scene, section head, fold state or comments change) and kept on the answer, so that the
// table reads heights without measuring text. The row is as tall as what the cell draws: each
// part hangs a fixed gap below the one above it, and the row ends a margin below the last.
class ZVCommitFrames {
public:
    static std::shared_ptr<ZVCommitFrames> framesFromCommituser(ZVCommituser& commituser);

    // Each part below the answer text hangs this far below the one above it.
    static constexpr double kPartGap = 15;
    // The grade text and the praise and comment buttons: 20 below the parts, 20 high.
    static constexpr double kButtonRowGap = 20;
    static constexpr double kButtonRowHeight = 20;
    // The comment list hangs under the buttons; the row ends this far below its last part.
    static constexpr double kCommentGap = 10;
    static constexpr double kBottomMargin = 15;
    // The head's height: the answer text from its top (`answerTop`), `text` high, and the fold
    // button under it when one shows.
    static double infoViewHeight(double text, bool foldButton);

    ui::Rect seperateFrame;     // the gap above the row
    ui::Rect workInfoViewFrame; // head picture, name, time and answer text
    ui::Rect raiseScoreFrame;   // the badge of a score-booster answer
    ui::Rect syncClassFrame;    // the score table of a synchronous-classroom answer
    std::shared_ptr<ZVImageShowFrame> imageShowFrame; // none without attachments
    ui::Rect cmtFrame;          // the comment list
    double contentHeight = 0;   // the row height
};
