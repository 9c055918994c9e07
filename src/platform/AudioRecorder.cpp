/*
 * Records PCM into a wave file through WaveFileWriter, from one of three inputs chosen when a take
 * is prepared: the microphone, a decoded sound file played in a loop, or silence. The microphone
 * pushes bytes through readyRead. The other two are pulled by a timer that adds the frames the
 * Scheduler's clock says are due, so a take's length follows the clock. Every input passes through
 * take(), which writes to the file, counts frames and keeps the window that updateMeters turns
 * into per-channel RMS and peak decibels. prepareToRecord or record opens the file and input,
 * record and pause toggle the take, and stop closes the file; a record after stop starts a new
 * take.
 */
#include "AudioRecorder.h"

#include "AudioSession.h"
#include "MediaBackend.h"
#include "MediaDecoder.h"
#include "Scheduler.h"

#include <QAudioSource>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace platform {

namespace {

QString& recorderInputOverride()
{
    // Shared by every recorder; empty means the environment decides.
    static QString input;
    return input;
}

// One sample as a fraction of full scale.
double sampleAt(const char* p, int bits)
{
    switch (bits) {
    // Unsigned and centred on 128: byte 0 gives -1.0, 128 gives 0, 255 gives about 0.992.
    case 8: return (quint8(*p) - 128) / 128.0;
    case 16: return qFromLittleEndian<qint16>(p) / 32768.0;
    // The three bytes fill the top of a 32-bit value, so the last byte carries the sign: bytes 00
    // 00 80 give -1.0.
    case 24: return double(qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24)) / 2147483648.0;
    default: return qFromLittleEndian<qint32>(p) / 2147483648.0;
    }
}

double decibels(double fraction)
{
    // 1.0 gives 0 dB, 0.5 about -6.02 dB, and anything at or below zero gives kSilence.
    return fraction <= 0 ? AudioRecorder::kSilence : qMax(AudioRecorder::kSilence, 20 * std::log10(fraction));
}

} // namespace

AudioRecorder::AudioRecorder(const QString& path, const AudioFormat& format, QObject* parent)
    : QObject(parent), m_path(path), m_format(format)
{
}

AudioRecorder::~AudioRecorder()
{
    m_recording = false;
    if (m_source)
        MediaBackend::shared().stopSource(m_source.get());
    delete m_timer;
}

QString AudioRecorder::inputSetting()
{
    if (!recorderInputOverride().isEmpty())
        return recorderInputOverride();
    return qEnvironmentVariable(kInputSetting);
}

void AudioRecorder::setInputForTesting(const QString& input) { recorderInputOverride() = input; }

bool AudioRecorder::canRecord() { return !inputSetting().isEmpty() || AudioSession::sharedInstance().canRecordSound(); }

bool AudioRecorder::prepareToRecord(QString* error)
{
    if (m_prepared)
        return true;
    // The file is created before the input; if the input fails, the file is closed and removed so
    // no empty take is left.
    if (!m_writer.open(m_path, m_format, error))
        return false;
    m_frames = 0;
    m_seconds = 0;
    m_stopped = false;
    if (!openInput(error)) {
        m_writer.close();
        QFile::remove(m_path);
        return false;
    }
    m_prepared = true;
    return true;
}

bool AudioRecorder::openInput(QString* error)
{
    m_loop.clear();
    m_loopAt = 0;
    m_silence = false;
    const QString input = inputSetting();
    const AudioSession& session = AudioSession::sharedInstance();
    // The microphone is used only when there is no setting and the session reports an input.
    const bool microphone = input.isEmpty() && session.hasAudioInput();
    if (input.isEmpty() && !microphone) {
        // No microphone: a take of silence would look like a recording that heard nothing.
        if (!session.canRecordSound()) {
            if (error)
                *error = QString::fromLatin1(kNoInputError);
            return false;
        }
        m_silence = true;  // the virtual clock's stand-in for a microphone
        return true;
    }
    if (input == u"silence") {
        m_silence = true;
        return true;
    }
    // Any other setting is a sound file path, decoded once into the recorder's format and looped.
    if (!microphone) {
        QString why;
        m_loop = MediaDecoder::decodeAudioFile(input, m_format, &why);
        if (m_loop.isEmpty()) {
            if (error)
                *error = QStringLiteral("cannot read the sound input %1: %2").arg(input, why);
            return false;
        }
        return true;
    }
    // Only opened here; record() starts it.
    m_source.reset(MediaBackend::shared().openSource(m_format, error));
    return m_source != nullptr;
}

bool AudioRecorder::record()
{
    if (m_recording)
        return true;
    if (m_stopped) {
        m_prepared = false;  // a new take overwrites the file
        m_stopped = false;
    }
    QString why;
    if (!prepareToRecord(&why)) {
        fail(why);
        return false;
    }
    m_recording = true;
    if (m_source) {
        // After pause the source is resumed, and the device from its first start is kept.
        if (MediaBackend::shared().isSourceSuspended(m_source.get()))
            MediaBackend::shared().resumeSource(m_source.get());
        else
            m_sourceDevice = MediaBackend::shared().startSource(m_source.get());
        if (!m_sourceDevice) {
            m_recording = false;
            fail(QStringLiteral("the microphone cannot be opened"));
            return false;
        }
        // UniqueConnection keeps resumed takes from connecting a second time.
        connect(m_sourceDevice, &QIODevice::readyRead, this, &AudioRecorder::readMicrophone, Qt::UniqueConnection);
        return true;
    }
    // Rebased at each start, so time spent paused is not recorded.
    m_clockStart = Scheduler::shared().now();
    m_framesAtStart = m_frames;
    if (!m_timer)
        m_timer = new Timer(kTick, true, [this] { pullFromInput(); });
    else
        m_timer->resume();
    return true;
}

void AudioRecorder::pullFromInput()
{
    if (!m_recording || m_source)
        return;
    // At 44100 Hz, starting from 0 frames, 3.2 s on the clock makes 141120 frames due.
    const qint64 due = m_framesAtStart + std::llround((Scheduler::shared().now() - m_clockStart) * m_format.sampleRate);
    const qint64 frames = due - m_frames;
    if (frames <= 0)
        return;
    const qint64 bytes = frames * m_format.bytesPerFrame();
    QByteArray pcm;
    if (m_silence) {
        // 8-bit silence is the unsigned midpoint 0x80; wider samples use zero.
        pcm = QByteArray(int(bytes), m_format.bitsPerSample == 8 ? char(0x80) : '\0');
    } else {
        pcm.reserve(int(bytes));
        // m_loop is non-empty here, because openInput fails on an empty decode; the copy wraps
        // around its end.
        while (pcm.size() < bytes) {
            const qint64 n = qMin<qint64>(bytes - pcm.size(), m_loop.size() - m_loopAt);
            pcm.append(m_loop.constData() + m_loopAt, int(n));
            m_loopAt = (m_loopAt + n) % m_loop.size();
        }
    }
    take(pcm);
}

void AudioRecorder::readMicrophone()
{
    if (m_recording && m_sourceDevice)
        take(m_sourceDevice->readAll());
}

void AudioRecorder::take(const QByteArray& pcm)
{
    const int frameBytes = m_format.bytesPerFrame();
    if (pcm.isEmpty() || frameBytes <= 0)
        return;
    // Clearing m_recording makes later timer pulls return early.
    if (!m_writer.append(pcm)) {
        m_recording = false;
        fail(QStringLiteral("cannot write the recording"));
        return;
    }
    // Bytes that do not make a whole frame are left out of the count.
    m_frames += pcm.size() / frameBytes;
    m_seconds = m_writer.seconds();
    if (m_metering) {
        m_sinceMeters += pcm;
        // Meters describe the latest sound: a second at most.
        const qint64 keep = m_format.bytesForSeconds(1);
        if (m_sinceMeters.size() > keep)
            m_sinceMeters.remove(0, int(m_sinceMeters.size() - keep));
    }
}

void AudioRecorder::updateMeters()
{
    // Brings the take up to the clock before measuring.
    if (m_recording)
        pullFromInput();
    const int channels = m_format.channels;
    const int sampleBytes = m_format.bitsPerSample / 8;
    const qint64 frames = m_sinceMeters.size() / qMax(1, m_format.bytesPerFrame());
    m_average.clear();
    m_peak.clear();
    for (int c = 0; c < channels; ++c) {
        double sum = 0, peak = 0;
        for (qint64 f = 0; f < frames; ++f) {
            // Samples are interleaved: channel c of frame f starts at byte (f * channels + c) *
            // sampleBytes.
            const double s = std::abs(sampleAt(m_sinceMeters.constData() + (f * channels + c) * sampleBytes, m_format.bitsPerSample));
            sum += s * s;
            peak = qMax(peak, s);
        }
        // The average is the RMS of the window.
        m_average.append(frames > 0 ? decibels(std::sqrt(sum / double(frames))) : kSilence);
        m_peak.append(decibels(peak));
    }
    // The next reading covers only sound taken after this one.
    m_sinceMeters.clear();
}

void AudioRecorder::pause()
{
    if (!m_recording)
        return;
    // Pulls up to the moment of pausing, so no due frames are lost.
    pullFromInput();
    m_recording = false;
    if (m_timer)
        m_timer->pause();
    if (m_source)
        MediaBackend::shared().suspendSource(m_source.get());
}

void AudioRecorder::stop()
{
    if (!m_prepared)
        return;
    if (m_recording)
        pullFromInput();
    m_recording = false;
    if (m_timer)
        m_timer->pause();
    if (m_source) {
        // Drains what the microphone still holds before stopping it.
        readMicrophone();
        MediaBackend::shared().stopSource(m_source.get());
        m_source.reset();
        m_sourceDevice = nullptr;
    }
    m_writer.close();
    m_prepared = false;
    // Keeps currentTime reporting the take's length after the file is closed.
    m_stopped = true;
    emit finished(true);
}

bool AudioRecorder::deleteRecording()
{
    // Refused while a take is running.
    if (m_recording)
        return false;
    m_writer.close();
    m_prepared = false;
    m_stopped = false;
    m_seconds = 0;
    // False when the file could not be removed, for instance when there is none.
    return QFile::remove(m_path);
}

void AudioRecorder::fail(const QString& reason) { emit failed(reason); }

} // namespace platform
