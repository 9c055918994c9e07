#include "ZVWorkFrames.h"

#include "Font.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "ZVCommonMethod.h"
#include "ZVWork.h"
#include "ZVWorkFormat.h"
#include "ZVWorkInfoView.h"

namespace {

double workFramesTextHeight(const QString& text, double screenWidth)
{
    return NSStringZV::sizeWIthFontWidth(text, ui::Font::systemFont(14), screenWidth - 15).height();
}

// The bottom of the chips as the card draws them at the head of a detail: the description (two
// lines, or whole when unfolded), the fold button under a text two lines cut, the voice note,
// then the chips of the deadline, course and lesson (the course and lesson row only where the
// card shows those chips).
double detailHeaderChipsBottom(ZVWork& work, qint64 type, bool audio, double W)
{
    double top = ZVWorkInfoView::kEnglishTop + ZVWorkInfoView::kPlainDescriptionConstraint;
    if (type == 7)
        top = ZVWorkInfoView::kEnglishTop + ZVWorkInfoView::englishHeight(work.englishWords, W)
            + ZVWorkInfoView::kEnglishDescriptionConstraint;
    const QString content = work.content();
    const bool longText = ZVWorkInfoView::descriptionNeedsMoreThanTwoLines(content, W);
    double y = 20 + top + ZVWorkInfoView::descriptionHeight(content, W, longText && work.contentExpand ? 0 : 2);
    const double underText = longText ? ZVWorkFrames::kUnderFoldGap : ZVWorkFrames::kPartGap;
    if (audio)
        y += underText + ZVWorkFrames::kAudioHeight + ZVWorkFrames::kPartGap;
    else
        y += underText;
    const bool lessonRow = !(type == 3 && (NSStringZV::isEmpty(work.courseName(), true) || NSStringZV::isEmpty(work.lessonName(), true)));
    return y + (lessonRow ? 25 : 0) + 20;
}

} // namespace

std::shared_ptr<ZVWorkFrames> ZVWorkFrames::framesFromWork(ZVWork& work)
{
    auto frames = std::make_shared<ZVWorkFrames>();
    const double W = ui::Screen::mainScreen().size().width;
    const qint64 type = ZVWorkFormat::integerValue(work.taskType());
    const bool shortType = type == 5 || type == 6;

    // A synchronous-classroom task is a bare row for students and parents.
    if (type == 3 && (work.role == 2 || work.role == 3)) {
        frames->contentHeight = 80;
        return frames;
    }

    frames->seperateFrame = {0, 0, W, 20};

    double english = 0;
    if (type == 7 && !NSStringZV::isEmpty(work.englishWords, true))
        english = workFramesTextHeight(work.englishWords, W) + 45;
    const double foldRoom = work.scene == ZVWorkSceneList ? 30 : 0;

    double h = 0;
    const QString content = work.content();
    if (NSStringZV::isEmpty(content, true)) {
        // The head keeps the description's place whether it holds text or not (the card
        // places what follows under it), so an empty one is measured as no lines of text.
        h = english + 130 - foldRoom;
    } else {
        const double o = workFramesTextHeight(content, W);
        frames->workContentHeight = o;
        if (work.contentExpand)
            h = english + 150 - foldRoom + o;
        else // folded: its first two lines as the head lays them out
            h = english + 130 - foldRoom + (o <= 40 ? o : ZVWorkInfoView::descriptionHeight(content, W, 2));
    }
    frames->workInfoViewFrame = {0, 20, W, h};

    const bool audio = !NSStringZV::isEmpty(work.audio(), true);
    double t = h + 40 + (audio ? 50 : -35);

    if (shortType) {
        if (!audio)
            t -= 10;
        frames->buttonsBackFrame = {0, t + 10, W, 50};
        t += 50;
    } else if (type == 3 && !NSStringZV::isEmpty(work.courseName(), true) && !NSStringZV::isEmpty(work.lessonName(), true)) {
        frames->buttonsBackFrame = {0, t, W, 80};
        t += 121;
    } else if (type == 3) {
        frames->buttonsBackFrame = {0, t + 10, W, 60};
        t += 100;
    } else {
        frames->buttonsBackFrame = {0, t, W, 80};
        t += 121;
    }

    std::shared_ptr<ZVImageShowFrame> grid;
    if (type == 5 && !work.resources.isEmpty())
        grid = ZVImageShowFrame::courseWareFrameFromCount(work.resources.size(), W);
    else if (type == 6 && !work.resources.isEmpty())
        grid = ZVImageShowFrame::imagesFrameFromCount(work.resources.size(), W);

    // The task's own role (as the list set it) decides which buttons take room.
    if (work.role != 1)
        t += shortType ? 25 : -20;
    else if (work.scene == ZVWorkSceneDetailHeader)
        t -= 80;

    frames->imageShowFrame = grid;
    t += (grid ? grid->showViewSize.height : 0) + 50;

    double c = shortType ? t - 10 : t;
    // ... while the signed-in user's role adds the room of a student's or parent's row.
    const int signedInRole = ZVCommonMethod::currentRole();
    if (signedInRole == 2 || signedInRole == 3)
        c += 20;
    frames->contentHeight = work.scene == ZVWorkSceneEliteList ? c - 30 : c;
    // At the head of a detail the card is as tall as what it draws there: no action buttons and
    // no rule follow its chips.
    if (work.scene == ZVWorkSceneDetailHeader)
        frames->contentHeight = detailHeaderChipsBottom(work, type, audio, W) + kDetailHeaderMargin;
    return frames;
}
