#pragma once
#include <QtGlobal>

class ZVWorkDetailTableViewCell;

// What a tap on a submission row asks of its owner; each control sends its own code.
enum ZVWorkDetailEvent : qint64 {
    ZVWorkDetailEventScoreOpen = 0,  // the grade button, now showing the four grades
    ZVWorkDetailEventScoreClose = 1, // the grade button, now hiding them
    ZVWorkDetailEventUnfold = 3,     // the fold button, now showing the whole answer
    ZVWorkDetailEventFold = 4,       // the fold button, now folding it
    ZVWorkDetailEventPlayAudio = 5,  // the recording's play button
    ZVWorkDetailEventPraise = 7,     // "鼓励"
    ZVWorkDetailEventComment = 8,    // "评论"
};

class ZVWorkDetailTableViewCellDelegate {
public:
    virtual ~ZVWorkDetailTableViewCellDelegate() = default;
    // row is the cell's tag, which the owner sets to the answer's row.
    virtual void handleEvent(ZVWorkDetailTableViewCell*, qint64 /*event*/, qint64 /*row*/) {}
    virtual void didSelectImageAtRow(ZVWorkDetailTableViewCell*, qint64 /*row*/, qint64 /*imageIndex*/) {}
    // A grade was tapped: 0 to 3 for A to D.
    virtual void didSelectScoreAtRow(ZVWorkDetailTableViewCell*, qint64 /*row*/, qint64 /*scoreIndex*/) {}
};
