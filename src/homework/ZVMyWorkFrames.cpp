#include "ZVMyWorkFrames.h"

#include "Font.h"
#include "NSStringZV.h"
#include "Screen.h"
#include "TextLayout.h"
#include "ZVWMLogic.h"
#include "ZVWorkDetailModel.h"
#include "ZVWorkFormat.h"

namespace {
bool answerNeedsMoreThanTwoLines(const QString& text, double width)
{
    ui::TextLayout::Style style;
    style.font = ui::Font::systemFont(15);
    const auto height = [&](int lines) {
        style.numberOfLines = lines;
        return ui::TextLayout::measure(ui::AttributedString(text), style, width).height;
    };
    return height(0) > height(2) + 0.5;
}
} // namespace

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
    // Folding keeps two lines: an answer of two lines (taller than 40 in this font) would be
    // offered "全文" and unfold to what it already shows.
    frames->foldable = h > 40 && answerNeedsMoreThanTwoLines(finish.finishContent, W - 59);

    // Under the text: 12 of margin, or 30 with the fold button; 46 above it for the finish time.
    if (finish.isUnFold) {
        frames->contentHeight = h;
        frames->firstViewHeight = h + (frames->foldable ? 30 : 12) + 46;
    } else if (!frames->foldable) {
        frames->contentHeight = h;
        frames->firstViewHeight = h + 12 + 46;
    } else {
        frames->contentHeight = 40;
        frames->firstViewHeight = 116;
    }

    if (!finish.photoOrVideoFiles.isEmpty())
        frames->fileShowFrame = ZVImageShowFrame::imagesFrameFromCount(finish.photoOrVideoFiles.size(), W);

    // Under the top part the row holds what it shows, as the cell hangs it there: the badge,
    // the recording 10 below the top part (or under the badge), the pictures under that, and
    // 20 of margin under the last of them; then the grade's row.
    double offset = 10, last = 0;
    if (!finish.score.isEmpty() && type == 2)
        offset = last = 77;
    frames->audioTop = offset;
    if (!finish.audioStr.isEmpty()) {
        last = offset + 60;
        offset += 75;
    }
    frames->imagesTop = offset;
    if (frames->fileShowFrame)
        last = offset + frames->fileShowFrame->showViewSize.height;
    double height = frames->firstViewHeight + (last > 0 ? last + 20 : 0);
    // The teacher's grade of preview and electronic homework takes its row only once there is a
    // grade to show: the cell hides "老师评分：" until then.
    if ((type == 1 || type == 4) && work.correctInfo && !ZVWMLogic::gradeLetter(work.correctInfo->score).isEmpty())
        height += 35;
    frames->cellHeight = height;
    return frames;
}
