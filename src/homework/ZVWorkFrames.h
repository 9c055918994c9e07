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

    ui::Rect seperateFrame;        // grey band at the top
    ui::Rect workInfoViewFrame;    // publisher, time, English words and description
    double workContentHeight = 0;  // the whole description's height (0 without one)
    ui::Rect buttonsBackFrame;     // the information chips
    std::shared_ptr<ZVImageShowFrame> imageShowFrame; // attachments of courseware and notes
    double contentHeight = 0;      // the row height
};
