/*
 * Works out how tall a homework's items row is and where its tiles go, from the task type and the
 * screen width. Type 3 gets a synchronous-class grid with one tile per item, plus room for the
 * hint. Type 2 gets a fixed 63. Any other type gets 63, or the first item's file grid plus margins
 * when that item has files.
 */
#include "ZVWorkItemFrames.h"

#include "Screen.h"
#include "ZVWorkFormat.h"

std::shared_ptr<ZVWorkItemFrames> ZVWorkItemFrames::framesFromWorkItems(const QList<std::shared_ptr<ZVWorkItem>>& workItems,
                                                                         const QString& taskType, const QString&)
{
    auto frames = std::make_shared<ZVWorkItemFrames>();
    const double W = ui::Screen::mainScreen().size().width;
    const qint64 type = ZVWorkFormat::integerValue(taskType);
    if (type == 3) {
        // One game tile per item, with the hint under the tiles.
        frames->fileShowFrame = ZVImageShowFrame::syncClassFrameFromCount(workItems.size(), W);
        // The row is only as tall as the grid plus its margins and the hint below: a grid 200 tall
        // gives 200 + 24 + 14 + 60 = 298. With no grid the height stays 0.
        if (frames->fileShowFrame)
            frames->cellHeight = frames->fileShowFrame->showViewSize.height + 24 + 14 + 60;
        return frames;
    }
    // The same 63 as the cell's first part, which holds the answer forms or the entry line.
    frames->cellHeight = 63;
    if (type == 2)
        return frames;
    // Only the first item's files are shown.
    if (!workItems.isEmpty() && workItems.first() && !workItems.first()->files.isEmpty()) {
        frames->fileShowFrame = ZVImageShowFrame::filesFrameFromCount(workItems.first()->files.size(), W);
        // A file grid 100 tall makes the row 100 + 24 + 77 = 201.
        frames->cellHeight = frames->fileShowFrame->showViewSize.height + 24 + 77;
    }
    return frames;
}
