#include "ZVCommitFrames.h"

#include "Screen.h"
#include "ZVCommituser.h"
#include "ZVWorkFormat.h"
#include "ZVWorkInfoView.h"

double ZVCommitFrames::infoViewHeight(double text, bool foldButton)
{
    // The head hides its English words: the answer text moves up into their room.
    const double answerTop = ZVWorkInfoView::kEnglishTop + ZVWorkInfoView::kPlainDescriptionConstraint;
    return answerTop + text + (foldButton ? ZVWorkInfoView::kFoldGap + ZVWorkInfoView::kFoldHeight : 0);
}

std::shared_ptr<ZVCommitFrames> ZVCommitFrames::framesFromCommituser(ZVCommituser& c)
{
    auto f = std::make_shared<ZVCommitFrames>();
    const double W = ui::Screen::mainScreen().size().width;

    const double s = c.hasSectionHead ? 40 : 20;
    f->seperateFrame = {0, 0, W, s};

    // The answer text as the head draws it: two lines in a list; on the one-answer screen a text
    // that two lines cut offers its whole with the fold button under it.
    const QString content = c.content();
    double text = 0;
    bool fold = false;
    // (A text of blanks still takes its line in the head.)
    if (!content.isEmpty()) {
        fold = c.scene == 3 && ZVWorkInfoView::descriptionNeedsMoreThanTwoLines(content, W);
        text = ZVWorkInfoView::descriptionHeight(content, W, fold && c.contentExpand ? 0 : 2);
    }
    const double info = infoViewHeight(text, fold);
    f->workInfoViewFrame = {0, s, W, info};
    double h = s + info;

    // The strip shows only for a recording that has an address, so only that takes room.
    if (c.hasAudio())
        h += kPartGap + 60;

    const qint64 type = ZVWorkFormat::integerValue(c.workType);
    if (type == 2) {
        f->raiseScoreFrame = {0, h + kPartGap, W - 40, 60};
        h = f->raiseScoreFrame.maxY();
    } else if (type == 3 && !c.synClassScores.isEmpty()) {
        const double n = double(c.synClassScores.size());
        f->syncClassFrame = {15, h + kPartGap, W - 85, 30 * n + 40};
        h = f->syncClassFrame.maxY();
    }

    if (!c.files.isEmpty()) {
        f->imageShowFrame = ZVImageShowFrame::imagesFrameFromCount(c.files.size(), W);
        h += kPartGap + f->imageShowFrame->showViewSize.height;
    }

    // The grade text and the praise and comment buttons, which the one-answer screen's head
    // shows too.
    h += kButtonRowGap + kButtonRowHeight;

    if (c.scene != 3 && !c.comments.isEmpty()) {
        double comments = 0;
        for (const auto& comment : std::as_const(c.comments)) {
            if (!comment)
                continue;
            comment->calculateFrame();
            comments += comment->frame.second;
        }
        f->cmtFrame = {0, h + kCommentGap, W, comments};
        h = f->cmtFrame.maxY();
    }
    f->contentHeight = h + kBottomMargin;
    return f;
}
