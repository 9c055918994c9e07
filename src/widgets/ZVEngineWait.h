#pragma once
#include <functional>

class QObject;
class ZVSpeechEngineHolder;
namespace ui {
class View;
}

// A record button tapped while the speech engine is still being prepared (the first moments of
// its first use): the tap is kept under the busy message "录音引擎准备中..." and its take starts
// once the engine is ready, rather than the student being told to tap again.
class ZVEngineWait {
public:
    // True when the tap is taken here because the engine is not ready yet: `record` then runs
    // once it is (after the screen's own observers of the engine), and nothing when preparation
    // fails, whose alert the screen shows itself. Without a microphone the tap ends at once with
    // the toast that says so. The wait ends with its owner.
    bool holdTap(ZVSpeechEngineHolder& holder, QObject* owner, ui::View* view, std::function<void()> record);
    bool isWaiting() const { return m_waiting; }

private:
    bool m_waiting = false;
};
