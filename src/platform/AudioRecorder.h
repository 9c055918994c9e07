#pragma once
#include "AudioFormat.h"
#include "WaveFileWriter.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QAudioSource;
class QIODevice;

namespace platform {

class Timer;

// Records linear PCM into a RIFF/WAVE file (whatever the file's extension: readers go by the
// header). The sound comes from the microphone, or, with the setting ZARVO_AUDIO_INPUT, from a
// sound file played into it in a loop ("silence" records silence). A machine without a
// microphone cannot record (AudioSession::canRecordSound); the virtual clock records silence
// there. A file input is read at the pace of the Scheduler's clock, so under the virtual
// clock a test that advances 3.2 s records exactly 3.2 s.
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kInputSetting = "ZARVO_AUDIO_INPUT";

    AudioRecorder(const QString& path, const AudioFormat& format, QObject* parent = nullptr);
    ~AudioRecorder() override;

    // Creates the file (a header without samples) and opens the input. False with a reason:
    // kNoInputError when there is no microphone.
    bool prepareToRecord(QString* error = nullptr);
    static constexpr const char* kNoInputError = "no sound input device";
    // Starts, or resumes after pause(); prepares first when needed. A new start after stop()
    // overwrites the file.
    bool record();
    void pause();
    // Ends the recording, closes the file and emits finished(true). Nothing when not started.
    void stop();
    bool isRecording() const { return m_recording; }
    // Seconds in the file: grows while recording, kept after stop.
    double currentTime() const { return m_writer.isOpen() || m_stopped ? m_seconds : 0; }
    bool deleteRecording();

    QString url() const { return m_path; }
    AudioFormat format() const { return m_format; }

    // Meters, as on the phone: decibels from -160 (silence) to 0 (full scale), of what was
    // recorded since the last updateMeters().
    void setMeteringEnabled(bool on) { m_metering = on; }
    bool isMeteringEnabled() const { return m_metering; }
    void updateMeters();
    double averagePowerForChannel(int channel) const { return m_average.value(channel, kSilence); }
    double peakPowerForChannel(int channel) const { return m_peak.value(channel, kSilence); }

    // The input now in use: a file path, "silence", or empty for the microphone. Tests set it
    // instead of the environment; an empty text goes back to the environment.
    static QString inputSetting();
    static void setInputForTesting(const QString& input);
    // Whether a take can start: there is an input setting, or a microphone.
    static bool canRecord();

    static constexpr double kSilence = -160;
    static constexpr double kTick = 0.05;

signals:
    void finished(bool successfully);
    void failed(const QString& reason);

private:
    bool openInput(QString* error);
    void pullFromInput();
    void take(const QByteArray& pcm);
    void readMicrophone();
    void fail(const QString& reason);

    QString m_path;
    AudioFormat m_format;
    WaveFileWriter m_writer;
    bool m_prepared = false;
    bool m_recording = false;
    bool m_stopped = false;
    double m_seconds = 0;

    // File and silence inputs: a loop of samples read at the clock's pace.
    QByteArray m_loop;
    bool m_silence = false;
    qint64 m_loopAt = 0;
    double m_clockStart = 0;
    qint64 m_framesAtStart = 0;
    qint64 m_frames = 0;
    Timer* m_timer = nullptr;

    // The microphone.
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_sourceDevice = nullptr;

    bool m_metering = false;
    QByteArray m_sinceMeters;
    QList<double> m_average;
    QList<double> m_peak;
};

} // namespace platform
