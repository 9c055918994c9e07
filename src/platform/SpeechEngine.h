#pragma once
#include "SpeechEngineDelegate.h"
#include "SpeechScorer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace platform {

class AudioPlayer;
class AudioRecorder;
class Timer;

// The on-device speech-evaluation engine: records a take (16 kHz mono 16-bit WAV) from the
// platform recorder, scores it against a reference English text on a background thread, and
// replays the last take. Lives on the main thread; its reports reach the delegate there.
//
// Its resources come as a zip archive, unpacked into a folder and loaded by prepare(): slow
// (about a second), so the owner calls it off the main thread and hands the result to
// setResources() on the main thread.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 16000;
    // What a request may ask for.
    static inline const QString kSentenceScore = QStringLiteral("en.sent.score");

    explicit SpeechEngine(QObject* parent = nullptr);
    ~SpeechEngine() override;

    // Unpacks the archive into the folder (again only when the archive changed) and loads the
    // recogniser from it. Any thread. Null, with a reason, when the archive is missing or
    // damaged or lacks a resource.
    static std::shared_ptr<SpeechScorer> prepare(const QString& archivePath, const QString& folder, QString* error = nullptr);
    void setResources(std::shared_ptr<SpeechScorer> scorer);
    bool isReady() const { return m_scorer != nullptr; }

    // Held weakly: a delegate that is a QObject is forgotten when it goes.
    void setDelegate(SpeechEngineDelegate* delegate);
    SpeechEngineDelegate* delegate() const;

    // Starts a take. path: a folder (isDirectory), where the take is "<record id>.wav", or the
    // file itself. The take ends by stop() or after maxDuration seconds, and is then scored.
    // params: the request (JSON text or its map) with app.userId, audio {audioType "wav",
    // sampleRate 16000, channel 1, sampleBytes 2} and request {coreType, refText, rank}.
    // Returns the record id; empty when nothing was started (not ready, already recording, a
    // request it cannot serve, or the recorder failed).
    QString startRecord(const QString& path, bool isDirectory, double maxDuration, const QVariantMap& params);
    QString startRecord(const QString& path, bool isDirectory, double maxDuration, const QString& paramsJson);
    // Ends the take; it is scored and the answer follows.
    void stop();
    // Drops a take being recorded (its file is removed) and any scoring not yet answered:
    // no answer follows. Stops a replay.
    void reset();
    bool isRecording() const;
    bool isReplaying() const;

    // Plays the last take back; false when there is none or it cannot be played.
    bool startReplay();
    void stopReplay();
    QString lastRecordPath() const { return m_lastPath; }

    // Identifies this device: the same text on every call and every start.
    static QString deviceId();
    // Less speech than this in a take and it is not scored: the scorer heard no voice.
    static constexpr int kMinSpeechMs = 150;
    // Whether an answer is of a take without a voice in it (its "result.speechtime" says how
    // much speech it held); an answer that does not say is taken as heard.
    static bool heardNoVoice(const QJsonObject& answer);
    // The English words of a text: runs of Latin letters or digits, "don't" being one word.
    static int wordCount(const QString& text);

    // Scores 16 kHz mono samples, as a take is scored, and gives the answer's JSON text.
    // Any thread. The benchmark and the tests call it directly.
    static QString scoreSamples(SpeechScorer& scorer, const QVector<qint16>& samples, const QString& recordId,
                                const QVariantMap& params);

private:
    // Stops the recorder and forgets it (it is deleted later); the take's timers go too.
    AudioRecorder* endTake();
    void finishRecording(SpeechStopType type);
    void scoreTake(const QString& recordId, const QString& path, const QVariantMap& params);
    void finishReplay(SpeechStopType type);
    void deliver(const std::function<void(SpeechEngineDelegate*)>& report);

    std::shared_ptr<SpeechScorer> m_scorer;
    SpeechEngineDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;

    AudioRecorder* m_recorder = nullptr;
    Timer* m_progress = nullptr;
    quint64 m_limitTask = 0;
    QString m_recordId;
    QVariantMap m_params;
    QString m_lastPath;
    // Bumped by reset(): a scoring that started before answers nobody.
    quint64 m_generation = 0;

    AudioPlayer* m_player = nullptr;
};

} // namespace platform
