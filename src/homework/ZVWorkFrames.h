#pragma once
#include "Geometry.h"
#include "ZVImageShowFrame.h"

#include <memory>

class ZVWork;

// The layout of one homework card, worked out once when the task arrives and kept on the
// task, so that the table reads row heights and frames without measuring text.
class ZVWorkFrames {
public:
    // The task's role and scene must be set first; a screen computes it again after changing
    // the task's contentExpand.
    static std::shared_ptr<ZVWorkFrames> framesFromWork(ZVWork& work);

    // What the card hangs under its description: the voice note and the chips, each this far
    // below the part above it, or further below a description whose fold button shows.
    static constexpr double kPartGap = 17;
    static constexpr double kUnderFoldGap = 35;
    static constexpr double kAudioHeight = 60;
    // A detail's card ends this far below its chips (it shows no action buttons).
    static constexpr double kDetailHeaderMargin = 20;

    ui::Rect seperateFrame;        // grey band at the top
    ui::Rect workInfoViewFrame;    // publisher, time, English words and description
    double workContentHeight = 0;  // the whole description's height (0 without one)
    ui::Rect buttonsBackFrame;     // the information chips
    std::shared_ptr<ZVImageShowFrame> imageShowFrame; // attachments of courseware and notes
    double contentHeight = 0;      // the row height
};
