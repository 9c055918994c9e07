#include "ZVMyWorkFrames.h"

#include "Font.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkFormat.h"

std::shared_ptr<ZVMyWorkFrames> ZVMyWorkFrames::framesFromWork(const ZVWorkDetailModel& work)
{
    auto frames = std::make_shared<ZVMyWorkFrames>();
    const double W = ui::Screen::mainScreen().size().width;
    static const ZVFinishInfo kNoAnswer;
    const ZVFinishInfo& finish = work.finishInfo ? *work.finishInfo : kNoAnswer;
    const qint64 type = work.pubInfo ? ZVWorkFormat::integerValue(work.pubInfo->taskType) : 0;

    double h = 0;
    if (!NSStringZV::isEmpty(finish.finishContent, true))
        h = NSStringZV::sizeWIthFontWidth(finish.finishContent, ui::Font::systemFont(15), W - 59).height() + 2;

    // Under the text: 12 of margin, or 30 with the fold button; 46 above it for the finish time.
    if (finish.isUnFold) {
        frames->contentHeight = h;
        frames->firstViewHeight = h + (h > 40 ? 30 : 12) + 46;
    } else if (h <= 40) {
        frames->contentHeight = h;
        frames->firstViewHeight = h + 12 + 46;
    } else {
        frames->contentHeight = 40;
        frames->firstViewHeight = 116;
    }

    if (!finish.photoOrVideoFiles.isEmpty())
        frames->fileShowFrame = ZVImageShowFrame::imagesFrameFromCount(finish.photoOrVideoFiles.size(), W);

    double height = frames->firstViewHeight;
    if (!finish.score.isEmpty() && type == 2)
        height += 81;
    if (!finish.audioStr.isEmpty())
        height += 71;
    height += (frames->fileShowFrame ? frames->fileShowFrame->showViewSize.height : 0) + 30;
    if (type == 1 || type == 4)
        height += 35;
    frames->cellHeight = height;
    return frames;
}
