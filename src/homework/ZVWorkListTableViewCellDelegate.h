#pragma once
#include <QString>

class ZVWorkListTableViewCell;

// What a tap on a homework card asks of its list; each control sends its own code.
enum ZVWorkListEvent : qint64 {
    ZVWorkListEventDelete = 2,      // the head's delete button
    ZVWorkListEventUnfold = 3,      // the fold button, now showing the whole description
    ZVWorkListEventFold = 4,        // the fold button, now folding it
    ZVWorkListEventFastCheck = 5,   // "快速批改"
    ZVWorkListEventCheckWork = 6,   // "检查作业"
    ZVWorkListEventPlayAudio = 7,   // the voice note's play button
    ZVWorkListEventStartLearn = 9,  // "开始学习" (or "已过期")
    ZVWorkListEventCheckDetail = 10, // "查看详情"
    ZVWorkListEventClasses = 11,    // the class chip
};

// The name a card shows for a task-type code: "预习", "Quilmo", "同步课堂", "电子作业",
// "网络课件", "黑板板书", "口语作业" for "1" to "7"; empty for "0", a missing or non-numeric
// code and any code outside the table.
QString ZVWorkTaskTypeName(const QString& taskType);

class ZVWorkListTableViewCellDelegate {
public:
    virtual ~ZVWorkListTableViewCellDelegate() = default;
    // row is the cell's tag, which the list sets to the row index.
    virtual void handleEvent(ZVWorkListTableViewCell*, qint64 /*event*/, qint64 /*row*/) {}
    virtual void didSelectImageAtRow(ZVWorkListTableViewCell*, qint64 /*row*/, qint64 /*imageIndex*/) {}
};
