/*
 * Decodes the sound on a background thread into a buffer shared through Decoding, and posts
 * progress back to the main thread, where opened, decoded and decodeFailed set the duration and
 * load state. Playback position does not come from the device: it is computed from the Scheduler's
 * clock, and an end task scheduled for the remaining time calls reachedEnd. When the session keeps
 * samples, a repeating timer copies decoded bytes into the sink, up to a short lead ahead of the
 * clock. A play() asked for before a remote sound is playable is remembered and started by
 * setLoadState. The destructor raises cancel so that reports still queued skip the deleted player.
 */
#include "AudioPlayer.h"

#include "AudioSession.h"
#include "Dispatch.h"
#include "MediaBackend.h"
#include "MediaDecoder.h"

#include <QAudioSink>
#include <QMutex>
#include <QUrl>
#include <atomic>

namespace platform {

// Shared with the background decoding, which may outlive the player: the player sets cancel
// when it goes, and the main-thread reports look at it before they touch the player.
struct AudioPlayer::Decoding {
    // Read only inside main-thread reports, and only after they have checked cancel.
    AudioPlayer* owner = nullptr;
    // Also handed to the decoder, and returned by the chunk callback, so setting it stops decoding
    // as well as the reports.
    std::atomic<bool> cancel{false};
    // Fixed when decoding starts: without an audio output, pcm stays empty, only the byte count
    // grows, and startClock opens no sink.
    bool keepSamples = false;
    // Guards pcm between the decoding thread that appends to it and feedDevice that reads it.
    QMutex mutex;
    QByteArray pcm;
};

namespace {
// Remote sound reports its progress about once a second of sound.
constexpr qint64 kReportBytes = 44100 * 4;
// Seconds of samples written ahead of the clock in feedDevice.
constexpr double kDeviceLead = 0.3;
} // namespace

AudioPlayer::AudioPlayer(const QString& source, QObject* parent) : QObject(parent)
{
    const QUrl url(source);
    // A file: URL becomes a plain path, so isRemote and the decoder see a path; any other text is
    // kept as given.
    m_source = url.isLocalFile() ? url.toLocalFile() : source;
}

AudioPlayer::~AudioPlayer()
{
    // Reports already queued hold d and call into owner; raising cancel makes them return instead.
    if (m_decoding)
        m_decoding->cancel = true;
    // The end task captures this.
    Scheduler::shared().cancel(m_endTask);
    closeDevice();
}

// Both http: and https: addresses pass this prefix test.
bool AudioPlayer::isRemote(const QString& source) { return source.startsWith(u"http"); }

bool AudioPlayer::prepareToPlay(QString* error)
{
    // A later call returns the first outcome. A local file that failed its probe leaves m_prepared
    // false, so the next call probes it again.
    if (m_prepared)
        return m_load != Failed;
    if (!AudioSession::sharedInstance().canPlaySound()) {
        m_prepared = true;
        // Set directly, so no loadStateChanged is emitted, and play() stops at its Failed check.
        m_load = Failed;
        if (error)
            *error = QString::fromLatin1(kNoOutputError);
        return false;
    }
    if (!isRemote(m_source)) {
        double seconds = 0;
        // The probe runs synchronously for the duration, so a local file is Playable at once,
        // before decoding finishes.
        if (!MediaDecoder::hasSound(m_source, &seconds)) {
            if (error)
                *error = QStringLiteral("cannot open the sound file");
            return false;
        }
        m_prepared = true;
        setDuration(seconds);
        setLoadState(Playable);
        startDecoding();
        return true;
    }
    // A remote sound stays Unknown until the first decoded chunk is reported.
    m_prepared = true;
    startDecoding();
    return true;
}

void AudioPlayer::startDecoding()
{
    auto d = std::make_shared<Decoding>();
    d->owner = this;
    d->keepSamples = AudioSession::sharedInstance().hasAudioOutput();
    m_decoding = d;
    // Copied, so the worker never reads the player.
    const QString source = m_source;
    dispatch::global([d, source] {
        qint64 bytes = 0, reported = 0;
        QString why;
        const bool ok = MediaDecoder::decodeAudio(
            source, outputFormat(),
            [d](double seconds) {
                dispatch::main([d, seconds] {
                    if (!d->cancel)
                        d->owner->opened(seconds);
                });
            },
            [&](const QByteArray& pcm) {
                if (d->keepSamples) {
                    QMutexLocker lock(&d->mutex);
                    d->pcm += pcm;
                }
                bytes += pcm.size();
                // The first chunk is reported at once, so a remote sound becomes Playable early.
                // After that a report goes out only after 176400 more bytes, one second at 44100
                // Hz stereo 16-bit.
                if (reported == 0 || bytes - reported >= kReportBytes) {
                    reported = bytes;
                    dispatch::main([d, bytes] {
                        if (!d->cancel)
                            d->owner->decoded(bytes, false);
                    });
                }
                return !d->cancel;
            },
            &why, &d->cancel);
        dispatch::main([d, ok, bytes, why] {
            if (d->cancel)
                return;
            if (ok)
                d->owner->decoded(bytes, true);
            else
                d->owner->decodeFailed(why);
        });
    });
}

void AudioPlayer::opened(double seconds)
{
    // A length that is already known, such as a local file's probed one, is kept.
    if (seconds > 0 && m_duration <= 0)
        setDuration(seconds);
}

void AudioPlayer::decoded(qint64 bytes, bool complete)
{
    // For example, 352800 bytes give 2.0 s.
    m_decodedSeconds = outputFormat().secondsForBytes(bytes);
    if (complete) {
        // The samples themselves tell the length better than a header's estimate.
        setDuration(m_decodedSeconds);
        setLoadState(Complete);
    } else if (m_load == Unknown) {
        setLoadState(Playable);
    }
}

void AudioPlayer::decodeFailed(const QString& reason)
{
    // Paused counts too, so a paused player also reports Stopped.
    const bool wasPlaying = m_state != Stopped;
    Scheduler::shared().cancel(m_endTask);
    m_playWhenReady = false;
    m_position = 0;
    closeDevice();
    setLoadState(Failed);
    if (wasPlaying)
        setState(Stopped);
    emit failed(reason);
}

void AudioPlayer::setLoadState(LoadState state)
{
    if (m_load == state)
        return;
    m_load = state;
    emit loadStateChanged(state);
    // Completes a play() that was deferred while the load state was Unknown.
    if ((state == Playable || state == Complete) && m_playWhenReady) {
        m_playWhenReady = false;
        play();
    }
}

void AudioPlayer::setDuration(double seconds)
{
    // One is added to both, because qFuzzyCompare does not work against zero.
    if (qFuzzyCompare(m_duration + 1, seconds + 1))
        return;
    m_duration = seconds;
    emit durationChanged(seconds);
    if (m_state == Playing)
        scheduleEnd();
}

void AudioPlayer::setState(PlaybackState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit playbackStateChanged(state);
}

double AudioPlayer::currentTime() const
{
    if (m_state != Playing)
        return m_position;
    // Position 2.0, clock started at 10.0, now 11.5: the result is 3.5, capped at the duration
    // when it is known.
    const double t = m_position + Scheduler::shared().now() - m_clockStart;
    return m_duration > 0 ? qMin(t, m_duration) : t;
}

void AudioPlayer::play()
{
    if (m_state == Playing)
        return;
    if (!m_prepared && !prepareToPlay())
        return;
    if (m_load == Failed)
        return;
    // The wish is kept, and setLoadState calls play() again once the sound is Playable.
    if (m_load == Unknown) {
        m_playWhenReady = true;
        return;
    }
    startClock();
    setState(Playing);
}

void AudioPlayer::startClock()
{
    m_clockStart = Scheduler::shared().now();
    scheduleEnd();
    if (m_decoding && m_decoding->keepSamples) {
        if (!m_sink) {
            m_sink.reset(MediaBackend::shared().openSink(outputFormat(), m_volume, &m_sinkDevice));
            // Feeding starts at the byte of the position: 1.5 s gives 66150 frames, or 264600
            // bytes.
            m_fed = outputFormat().bytesForSeconds(m_position);
        } else {
            MediaBackend::shared().resumeSink(m_sink.get());
        }
        if (!m_feeder)
            m_feeder = new Timer(0.05, true, [this] { feedDevice(); }, this);
        else
            m_feeder->resume();
    }
}

void AudioPlayer::scheduleEnd()
{
    Scheduler::shared().cancel(m_endTask);
    m_endTask = 0;
    // A stream that has not told its length ends where its samples end.
    const double end = m_duration > 0 ? m_duration : (m_load == Complete ? m_decodedSeconds : -1);
    if (end < 0)
        return;
    m_endTask = Scheduler::shared().after(qMax(0.0, end - currentTime()), [this] {
        m_endTask = 0;
        reachedEnd();
    });
}

void AudioPlayer::reachedEnd()
{
    m_position = 0;
    closeDevice();
    setState(Stopped);
    emit finished(true);
}

void AudioPlayer::pause()
{
    m_playWhenReady = false;
    if (m_state != Playing)
        return;
    // Freezes the position first, because currentTime reads the clock only while Playing.
    m_position = currentTime();
    Scheduler::shared().cancel(m_endTask);
    m_endTask = 0;
    if (m_sink)
        MediaBackend::shared().suspendSink(m_sink.get());
    if (m_feeder)
        m_feeder->pause();
    setState(Paused);
}

void AudioPlayer::stop()
{
    m_playWhenReady = false;
    Scheduler::shared().cancel(m_endTask);
    m_endTask = 0;
    m_position = 0;
    closeDevice();
    setState(Stopped);
}

void AudioPlayer::setCurrentTime(double seconds)
{
    // With an unknown duration the upper bound is the value itself, so only negative times are
    // clamped.
    const double to = qBound(0.0, seconds, m_duration > 0 ? m_duration : seconds);
    const bool playing = m_state == Playing;
    // Dropping the device makes startClock open a new one at the new offset; a paused player
    // reopens only on play().
    closeDevice();
    m_position = to;
    if (playing)
        startClock();
}

void AudioPlayer::setVolume(float volume)
{
    m_volume = qBound(0.0f, volume, 1.0f);
    if (m_sink)
        MediaBackend::shared().setSinkVolume(m_sink.get(), m_volume);
}

void AudioPlayer::feedDevice()
{
    if (!m_sink || !m_sinkDevice || !m_decoding)
        return;
    const qint64 target = outputFormat().bytesForSeconds(currentTime() + kDeviceLead);
    QMutexLocker lock(&m_decoding->mutex);
    // Never writes beyond what has been decoded so far.
    const qint64 until = qMin<qint64>(target, m_decoding->pcm.size());
    // Also limited by the sink's free space. When decoding lags behind m_fed, n is not positive
    // and nothing is written.
    const qint64 n = qMin<qint64>(until - m_fed, MediaBackend::shared().sinkBytesFree(m_sink.get()));
    // Advances only by what the device actually accepted.
    if (n > 0)
        m_fed += m_sinkDevice->write(m_decoding->pcm.constData() + m_fed, n);
}

void AudioPlayer::closeDevice()
{
    // The feeder is paused, not deleted; startClock resumes it.
    if (m_feeder)
        m_feeder->pause();
    if (m_sink)
        MediaBackend::shared().stopSink(m_sink.get());
    m_sink.reset();
    m_sinkDevice = nullptr;
    // startClock recomputes m_fed from the position when it reopens the sink.
    m_fed = 0;
}

} // namespace platform
