#pragma once
#include <QtGlobal>

class ZVMyWorkTableViewCell;

// What a tap in the own-answer row asks of the detail screen.
enum ZVMyWorkEvent : qint64 {
    ZVMyWorkEventFold = 1,      // fold the answer text
    ZVMyWorkEventUnfold = 2,    // show the whole answer text
    ZVMyWorkEventPlayAudio = 6, // play or stop the answer's recording
};

class ZVMyWorkTableViewCellDelegate {
public:
    virtual ~ZVMyWorkTableViewCellDelegate() = default;
    // index is the cell's tag.
    virtual void handleEvent(ZVMyWorkTableViewCell* cell, qint64 event, qint64 index) = 0;
};
