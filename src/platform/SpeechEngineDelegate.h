#pragma once
#include <QString>

namespace platform {

class SpeechEngine;

// Why a recording or a replay ended.
enum class SpeechStopType {
    User,      // stop() or stopReplay()
    Limit,     // the recording reached its maximum duration
    End,       // the replay played to its end
    Error,     // the recorder or the player failed
};

// Reports of the speech engine, always on the main thread. Every method is optional.
class SpeechEngineDelegate {
public:
    virtual ~SpeechEngineDelegate() = default;
    virtual void recordingFinished(SpeechEngine*, SpeechStopType) {}
    // The answer of a scored take: its record id and the JSON text (top-level "recordId",
    // "result.overall" on the request's rank).
    virtual void resultReceived(SpeechEngine*, const QString& /*recordId*/, const QString& /*json*/) {}
    virtual void replayFinished(SpeechEngine*, SpeechStopType) {}
    // Seconds recorded so far, a few times a second while recording.
    virtual void recordingProgress(SpeechEngine*, double /*seconds*/) {}
};

} // namespace platform
