/*
 * Turns an item count and a width into one rectangle per item and the size the grid needs, with
 * every column starting 15 from the left. Each factory returns null for a count of zero or less.
 * Pictures get square tiles whose side depends on the column count, while files, courseware and
 * synchronous-classroom items share fileTiles with fixed sizes.
 */
#include "ZVImageShowFrame.h"

#include <algorithm>

namespace {

constexpr double kGridLeft = 15;

std::shared_ptr<ZVImageShowFrame> fileTiles(qint64 count, double width, double rowStep, double extraBottom)
{
    if (count <= 0)
        return nullptr;
    auto frame = std::make_shared<ZVImageShowFrame>();
    double bottom = 0;
    for (qint64 i = 0; i < count; ++i) {
        const ui::Rect r(kGridLeft + double(i % 3) * 94, double(i / 3) * rowStep, 80, 87);
        frame->imageFrames.append(r);
        bottom = std::max(bottom, r.maxY());
    }
    frame->showViewSize = {width, bottom + extraBottom};
    return frame;
}

} // namespace

std::shared_ptr<ZVImageShowFrame> ZVImageShowFrame::imagesFrameFromCount(qint64 count, double showViewWidth)
{
    if (count <= 0)
        return nullptr;
    constexpr double gap = 4;
    const double usable = showViewWidth - 115;
    const qint64 columns = count <= 3 ? count : (count == 4 ? 2 : 3);
    // Tiles and gaps fill the usable width exactly: for 4 items and a width of 415, usable is 300,
    // columns 2, side (300 - 4) / 2 = 148, so the fourth tile is at (167, 152) and the grid is 300
    // high.
    const double side = (usable - gap * double(columns - 1)) / double(columns);
    auto frame = std::make_shared<ZVImageShowFrame>();
    double bottom = 0;
    for (qint64 i = 0; i < count; ++i) {
        const ui::Rect r(kGridLeft + double(i % columns) * (side + gap), double(i / columns) * (side + gap), side, side);
        frame->imageFrames.append(r);
        bottom = std::max(bottom, r.maxY());
    }
    frame->showViewSize = {showViewWidth, bottom};
    return frame;
}

std::shared_ptr<ZVImageShowFrame> ZVImageShowFrame::filesFrameFromCount(qint64 count, double showViewWidth)
{
    return fileTiles(count, showViewWidth, 101, 0);
}

std::shared_ptr<ZVImageShowFrame> ZVImageShowFrame::courseWareFrameFromCount(qint64 count, double showViewWidth)
{
    return filesFrameFromCount(count, showViewWidth);
}

std::shared_ptr<ZVImageShowFrame> ZVImageShowFrame::syncClassFrameFromCount(qint64 count, double showViewWidth)
{
    return fileTiles(count, showViewWidth, 117, 30);
}
