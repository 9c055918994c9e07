#include "ZVCommitFrames.h"

#include "Font.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "ZVCommituser.h"
#include "ZVWorkFormat.h"

double ZVCommitFrames::infoViewHeight(double t, bool contentExpand)
{
    if (t < 0)
        return 90;
    return !contentExpand && t > 40 ? 150 : t + 110;
}

std::shared_ptr<ZVCommitFrames> ZVCommitFrames::framesFromCommituser(ZVCommituser& c)
{
    auto f = std::make_shared<ZVCommitFrames>();
    const double W = ui::Screen::mainScreen().size().width;

    const double s = c.hasSectionHead ? 40 : 20;
    f->seperateFrame = {0, 0, W, s};

    double t = -1;
    const QString content = c.content();
    if (!NSStringZV::isEmpty(content, true)) {
        t = NSStringZV::sizeWIthFontWidth(content, ui::Font::systemFont(14), W - 76).height();
        f->answerHeight = t;
    }
    const double info = infoViewHeight(t, c.contentExpand);
    f->workInfoViewFrame = {0, s, W, info};
    // The gap is counted twice: the row keeps as much room again under its parts.
    double h = s + s + info;

    // The strip shows only for a recording that has an address, so only that takes room.
    if (c.hasAudio())
        h += 60;

    const qint64 type = ZVWorkFormat::integerValue(c.workType);
    if (type == 2) {
        f->raiseScoreFrame = {0, h, W - 40, 60};
        h += 60;
    } else if (type == 3 && !c.synClassScores.isEmpty()) {
        const double n = double(c.synClassScores.size());
        f->syncClassFrame = {15, h, W - 85, 30 * n + 40};
        h += 30 * n + 40 + 10;
    }

    if (!c.files.isEmpty()) {
        f->imageShowFrame = ZVImageShowFrame::imagesFrameFromCount(c.files.size(), W);
        h += f->imageShowFrame->showViewSize.height + 50;
    }

    if (c.scene != 3) {
        h += 40;
        if (!c.comments.isEmpty()) {
            double comments = 0;
            for (const auto& comment : std::as_const(c.comments)) {
                if (!comment)
                    continue;
                comment->calculateFrame();
                comments += comment->frame.second;
            }
            f->cmtFrame = {0, h, W, comments};
            h += comments + 10;
        }
    }
    f->contentHeight = h;
    return f;
}
