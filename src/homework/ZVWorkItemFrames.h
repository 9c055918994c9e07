#pragma once
#include "ZVImageShowFrame.h"
#include "ZVWorkItem.h"

#include <QList>
#include <memory>

// The height of a homework's items row and where its tiles go, worked out once per homework.
class ZVWorkItemFrames {
public:
    // requireCommitType is taken and not used: the answer forms take no room of their own.
    static std::shared_ptr<ZVWorkItemFrames> framesFromWorkItems(const QList<std::shared_ptr<ZVWorkItem>>& workItems,
                                                                 const QString& taskType, const QString& requireCommitType);

    std::shared_ptr<ZVImageShowFrame> fileShowFrame; // none when no tiles are shown
    double cellHeight = 0;
};
