/*
 * Exercises the platform recorder, player, audio session and proximity reporting under the virtual
 * clock that zvtest::advance moves. Each Audio test starts with a half-second 440 Hz tone written
 * as a WAVE file and set as the recorder's input, and clears that input when it ends. Recordings
 * are checked against their RIFF header, read here with fixed offsets, and are then played back.
 * The finished handlers add 1 on success and 100 on failure, so a count of exactly 1 means one
 * clean end and no failure.
 */
#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "AudioSession.h"
#include "DevDemoMedia.h"
#include "Device.h"
#include "MediaDecoder.h"
#include "Module.h"
#include "NotificationCenter.h"
#include "TestSupport.h"
#include "WaveFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using platform::AudioFormat;
using platform::AudioPlayer;
using platform::AudioRecorder;

namespace audiotest {

// A short tone in a RIFF/WAVE file, to stand in for the microphone.
QString writeTone(const QString& path, const AudioFormat& format, double seconds)
{
    // Rounded frame count: 22050 Hz × 0.5 s gives 11025 frames.
    const qint64 frames = std::llround(format.sampleRate * seconds);
    // Sized for 16-bit samples whatever the format says: 11025 frames × 1 channel × 2 bytes =
    // 22050 bytes.
    QByteArray pcm(int(frames * format.channels * 2), '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (qint64 i = 0; i < frames * format.channels; ++i)
        s[i] = qint16(12000 * std::sin(2 * M_PI * 440 * double(i / format.channels) / format.sampleRate));
    platform::WaveFileWriter w;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(w.open(path, format));
    EXPECT_TRUE(w.append(pcm));
    w.close();
    return path;
}

// The header fields of a RIFF/WAVE file, read here rather than by the code under test.
struct WaveHeader {
    bool riff = false;
    int format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    qint64 riffSize = 0, dataSize = 0, fileSize = 0;
};

// The whole file is read at once. An unopenable file leaves every field at its default, and a file
// shorter than 44 bytes keeps only its size.
WaveHeader readHeader(const QString& path)
{
    QFile f(path);
    WaveHeader h;
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray b = f.readAll();
    h.fileSize = b.size();
    if (b.size() < 44)
        return h;
    const char* d = b.constData();
    // Only the canonical 44-byte layout passes: "RIFF" at offset 0, "WAVEfmt " at 8 and "data" at
    // 36, so a file with any extra chunk before its data reads as not RIFF.
    h.riff = b.startsWith("RIFF") && b.mid(8, 8) == "WAVEfmt " && b.mid(36, 4) == "data";
    h.riffSize = qFromLittleEndian<quint32>(d + 4);
    h.format = qFromLittleEndian<quint16>(d + 20);
    h.channels = qFromLittleEndian<quint16>(d + 22);
    h.rate = int(qFromLittleEndian<quint32>(d + 24));
    h.byteRate = int(qFromLittleEndian<quint32>(d + 28));
    h.blockAlign = qFromLittleEndian<quint16>(d + 32);
    h.bits = qFromLittleEndian<quint16>(d + 34);
    // The data chunk's length sits in the 4 bytes after its "data" tag.
    h.dataSize = qFromLittleEndian<quint32>(d + 40);
    return h;
}

class Audio : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The media libraries load on their first use, which a busy machine stretches past the
        // wait for a sound's answer: loaded here, each wait is for the sound alone.
        ASSERT_NE(platform::Module::entry(platform::Module::Entry::MediaBackend), nullptr);
        ASSERT_TRUE(dir.isValid());
        // The input lasts only 0.5 s, while the tests record for longer: the expected sizes below
        // follow the clock, not the input's length.
        input = writeTone(dir.filePath(QStringLiteral("mic.wav")), {22050, 1, 16}, 0.5);
        // The input is set for the whole process, so TearDown must clear it before the next test.
        AudioRecorder::setInputForTesting(input);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the input goes before the server fixture's own
        // teardown.
        AudioRecorder::setInputForTesting({});
        ServerTest::TearDown();
    }
    QTemporaryDir dir;
    QString input;
};

} // namespace audiotest

using audiotest::Audio;

TEST_F(Audio, RecordingFromAWaveInputHasTheClockLengthAtTheRequestedFormat)
{
    // The formats cover both mono and stereo, and 8-, 16- and 24-bit samples.
    const AudioFormat formats[] = {{44100, 2, 16}, {16000, 1, 16}, {8000, 1, 8}, {48000, 2, 24}};
    for (const AudioFormat& format : formats) {
        // Folds the format into one traced number, e.g. 44100, 2, 16 gives 4410036.
        SCOPED_TRACE(format.sampleRate * 100 + format.channels * 10 + format.bitsPerSample);
        // The name ends in .caf, yet the checks below expect a RIFF/WAVE file.
        const QString path = dir.filePath(QStringLiteral("take-%1-%2.caf").arg(format.sampleRate).arg(format.bitsPerSample));
        AudioRecorder recorder(path, format);
        int finished = 0;
        QObject::connect(&recorder, &AudioRecorder::finished, [&](bool ok) { finished += ok ? 1 : 100; });
        ASSERT_TRUE(recorder.prepareToRecord());
        ASSERT_TRUE(recorder.record());
        zvtest::advance(3.2);
        // Under the virtual clock the recorded time matches the advance exactly.
        EXPECT_NEAR(recorder.currentTime(), 3.2, 1e-9);
        recorder.stop();
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(recorder.isRecording());

        const audiotest::WaveHeader h = audiotest::readHeader(path);
        EXPECT_TRUE(h.riff);
        EXPECT_EQ(h.format, 1);
        EXPECT_EQ(h.channels, format.channels);
        EXPECT_EQ(h.rate, format.sampleRate);
        EXPECT_EQ(h.bits, format.bitsPerSample);
        EXPECT_EQ(h.blockAlign, format.channels * format.bitsPerSample / 8);
        EXPECT_EQ(h.byteRate, format.sampleRate * h.blockAlign);
        // For 44100 Hz stereo 16-bit: blockAlign 4, byteRate 176400, llround(3.2 × 44100) = 141120
        // frames, so 564480 data bytes, a 564524-byte file and a RIFF size of 564516.
        EXPECT_EQ(h.dataSize, std::llround(3.2 * format.sampleRate) * h.blockAlign);
        EXPECT_EQ(h.fileSize, 44 + h.dataSize);
        EXPECT_EQ(h.riffSize, h.fileSize - 8);

        AudioPlayer player(path);
        int ends = 0;
        QObject::connect(&player, &AudioPlayer::finished, [&](bool ok) { ends += ok ? 1 : 100; });
        ASSERT_TRUE(player.prepareToPlay());
        EXPECT_NEAR(player.duration(), 3.2, 0.001);
        player.play();
        EXPECT_TRUE(player.isPlaying());
        zvtest::advance(3.0);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_NEAR(player.currentTime(), 3.0, 1e-6);
        EXPECT_EQ(ends, 0);
        // 3.0 + 0.3 s passes the 3.2 s end, so the player finishes within this step.
        zvtest::advance(0.3);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(player.isPlaying());
        // A natural end rewinds the position to 0.
        EXPECT_EQ(player.currentTime(), 0);
        // Further time brings no second finished signal.
        zvtest::advance(5);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(Audio, PauseLeavesAGapOutOfTheFileAndANewTakeOverwritesIt)
{
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    // record() works without a prior prepareToRecord().
    AudioRecorder recorder(path, {44100, 2, 16});
    ASSERT_TRUE(recorder.record());
    zvtest::advance(1.0);
    recorder.pause();
    EXPECT_FALSE(recorder.isRecording());
    zvtest::advance(2.0);
    ASSERT_TRUE(recorder.record());
    zvtest::advance(0.5);
    recorder.stop();
    // Only the 1.0 s and 0.5 s spans count, not the 2 s pause: llround(1.5 × 44100) = 66150 frames
    // × 4 bytes = 264600.
    EXPECT_EQ(audiotest::readHeader(path).dataSize, std::llround(1.5 * 44100) * 4);

    // Recording again after stop replaces the earlier take at the same path: 0.25 s gives 11025
    // frames × 4 = 44100 bytes.
    ASSERT_TRUE(recorder.record());
    zvtest::advance(0.25);
    recorder.stop();
    EXPECT_EQ(audiotest::readHeader(path).dataSize, std::llround(0.25 * 44100) * 4);
}

TEST_F(Audio, MetersShowTheToneAndSilence)
{
    AudioRecorder tone(dir.filePath(QStringLiteral("tone.wav")), {44100, 2, 16});
    tone.setMeteringEnabled(true);
    ASSERT_TRUE(tone.record());
    zvtest::advance(0.5);
    tone.updateMeters();
    // A sine of amplitude 12000 / 32768: peak about -8.7 dB, average (RMS) 3 dB lower.
    EXPECT_NEAR(tone.peakPowerForChannel(0), -8.7, 0.3);
    // Channel 1 shows the same tone as channel 0, because the mono input feeds both channels of
    // the stereo take.
    EXPECT_NEAR(tone.averagePowerForChannel(1), -11.7, 0.3);
    tone.stop();

    // Switches this test's input to silence; TearDown clears it.
    AudioRecorder::setInputForTesting(QStringLiteral("silence"));
    AudioRecorder quiet(dir.filePath(QStringLiteral("quiet.wav")), {16000, 1, 16});
    quiet.setMeteringEnabled(true);
    ASSERT_TRUE(quiet.record());
    zvtest::advance(0.5);
    quiet.updateMeters();
    EXPECT_EQ(quiet.averagePowerForChannel(0), AudioRecorder::kSilence);
    EXPECT_EQ(quiet.peakPowerForChannel(0), AudioRecorder::kSilence);
    quiet.stop();
    // Silence is still written: 16000 Hz × 0.5 s × 1 channel × 2 bytes = 16000 bytes.
    EXPECT_EQ(audiotest::readHeader(quiet.url()).dataSize, 16000);
}

TEST_F(Audio, AnUnreadableInputOrFileFailsWithAReason)
{
    AudioRecorder::setInputForTesting(dir.filePath(QStringLiteral("missing.wav")));
    AudioRecorder recorder(dir.filePath(QStringLiteral("x.wav")), {44100, 2, 16});
    QString why;
    EXPECT_FALSE(recorder.prepareToRecord(&why));
    EXPECT_FALSE(why.isEmpty());
    // A failed prepare leaves no file behind at the recording's path.
    EXPECT_FALSE(QFile::exists(recorder.url()));

    AudioPlayer missing(dir.filePath(QStringLiteral("none.mp3")));
    EXPECT_FALSE(missing.prepareToPlay());
    // play() on a player that failed to prepare does not start it.
    missing.play();
    EXPECT_FALSE(missing.isPlaying());
}

TEST_F(Audio, WithoutSoundDevicesPlayersAndRecordersFailAtOnce)
{
    auto& session = platform::AudioSession::sharedInstance();
    // The shared session now reports both input and output absent.
    session.setDevicesForTesting(false, false);
    AudioRecorder::setInputForTesting({});  // the microphone, which this machine lacks
    EXPECT_FALSE(AudioRecorder::canRecord());
    AudioRecorder recorder(dir.filePath(QStringLiteral("take.wav")), {44100, 2, 16});
    QStringList failures;
    QObject::connect(&recorder, &AudioRecorder::failed, [&](const QString& why) { failures << why; });
    EXPECT_FALSE(recorder.record()) << "no take of silence";
    // A single failed signal, carrying the recorder's no-input text.
    EXPECT_EQ(failures, QStringList{QString::fromLatin1(AudioRecorder::kNoInputError)});
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(QFile::exists(recorder.url()));

    AudioPlayer player(input);
    QString why;
    EXPECT_FALSE(player.prepareToPlay(&why)) << "no clock running that nobody hears";
    EXPECT_EQ(why, QString::fromLatin1(AudioPlayer::kNoOutputError));
    player.play();
    // Even with time advancing, the player never starts.
    zvtest::advance(1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 0);

    // A sound file given as the input still records without a microphone.
    AudioRecorder::setInputForTesting(input);
    EXPECT_TRUE(AudioRecorder::canRecord());
    // The session is the shared instance, so without this reset its missing devices would carry
    // into later tests.
    session.resetForTesting();
}

TEST_F(Audio, StopAndPauseDoNotReportAnEnd)
{
    AudioPlayer player(input);
    int ends = 0;
    QList<AudioPlayer::PlaybackState> states;
    // Counts every finished signal, whether it succeeded or not.
    QObject::connect(&player, &AudioPlayer::finished, [&] { ++ends; });
    QObject::connect(&player, &AudioPlayer::playbackStateChanged, [&](AudioPlayer::PlaybackState s) { states << s; });
    player.play();
    zvtest::advance(0.2);
    player.pause();
    EXPECT_NEAR(player.currentTime(), 0.2, 1e-6);
    zvtest::advance(1);
    player.play();
    zvtest::advance(0.1);
    // The 1 s pause does not count: 0.2 s before it plus 0.1 s after it gives 0.3 s.
    EXPECT_NEAR(player.currentTime(), 0.3, 1e-6);
    player.stop();
    zvtest::advance(1);
    EXPECT_EQ(ends, 0);
    // stop() rewinds to 0 and, unlike a natural end, sends no finished signal.
    EXPECT_EQ(player.currentTime(), 0);
    // Exactly one state change per call, in call order.
    EXPECT_EQ(states, (QList<AudioPlayer::PlaybackState>{AudioPlayer::Playing, AudioPlayer::Paused, AudioPlayer::Playing, AudioPlayer::Stopped}));
}

TEST_F(Audio, ARemoteMP3PlaysToItsEnd)
{
    const QString url = server().baseURL() + QStringLiteral("/files/english/banana.mp3");
    AudioPlayer player(url);
    int ends = 0;
    QObject::connect(&player, &AudioPlayer::finished, [&] { ++ends; });
    ASSERT_TRUE(player.prepareToPlay());
    player.play();  // before it can: it starts once it is playable
    EXPECT_FALSE(player.isPlaying());
    // waitUntil processes real events until the download has fully loaded.
    ASSERT_TRUE(zvtest::waitUntil([&] { return player.loadState() == AudioPlayer::Complete; }));
    EXPECT_TRUE(player.isPlaying());
    // The word as the build made it (tools/demomedia): the whole of it plays.
    EXPECT_NEAR(player.duration(), platform::MediaDecoder::durationOf(dev::defaultMediaDir() + QStringLiteral("/files/english/banana.mp3")), 0.06);
    EXPECT_GT(player.duration(), 0.3);
    // Stops 50 ms before the end, then crosses it by 50 ms below.
    zvtest::advance(player.duration() - 0.05);
    EXPECT_EQ(ends, 0);
    zvtest::advance(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
    zvtest::advance(2);
    EXPECT_EQ(ends, 1);
}

TEST_F(Audio, AMissingRemoteSoundFails)
{
    AudioPlayer player(server().baseURL() + QStringLiteral("/files/english/no-such-word.mp3"));
    QString reason;
    QObject::connect(&player, &AudioPlayer::failed, [&](const QString& r) { reason = r; });
    // play() without prepareToPlay(); the failure arrives through loadState and the failed signal.
    player.play();
    ASSERT_TRUE(zvtest::waitUntil([&] { return player.loadState() == AudioPlayer::Failed; }));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(player.isPlaying());
}

TEST(AudioSession, PlayAndRecordUsesTheEarpieceUnlessTheSpeakerIsOverridden)
{
    auto& session = platform::AudioSession::sharedInstance();
    QList<platform::AudioSession::Route> routes;
    QObject owner;
    // owner is the connection's context, so the connection ends with this test while the shared
    // session lives on.
    QObject::connect(&session, &platform::AudioSession::routeChanged, &owner, [&](auto r) { routes << r; });
    // Relies on the shared session's default route, since this test does not reset it.
    EXPECT_EQ(session.currentRoute(), platform::AudioSession::Speaker);
    session.setCategory(platform::AudioSession::PlayAndRecord);
    EXPECT_EQ(session.currentRoute(), platform::AudioSession::Receiver);
    session.overrideOutputAudioPort(true);
    EXPECT_EQ(session.currentRoute(), platform::AudioSession::Speaker);
    // The repeated override and the switch to Playback add no entries to routes, so neither of
    // them reports a route change.
    session.overrideOutputAudioPort(true);
    session.setCategory(platform::AudioSession::Playback);
    EXPECT_EQ(routes, (QList<platform::AudioSession::Route>{platform::AudioSession::Receiver, platform::AudioSession::Speaker}));
    EXPECT_FALSE(session.hasAudioOutput());  // never under the virtual clock
}

TEST(Device, ProximityIsReportedOnlyWhileMonitored)
{
    auto& device = platform::Device::currentDevice();
    QObject owner;
    QList<bool> heard;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, platform::Device::ProximityStateDidChangeNotification,
                                                              [&](const platform::Notification&) { heard << device.proximityState(); });
    // Without monitoring the state stays false and nothing is posted.
    device.setProximityState(true);  // not monitored: nothing
    EXPECT_FALSE(device.proximityState());
    // Enabling monitoring posts true: the state set while unmonitored shows up now.
    device.setProximityMonitoringEnabled(true);  // something is already near
    device.setProximityState(false);
    // Disabling posts nothing, so only two notifications are heard.
    device.setProximityMonitoringEnabled(false);
    EXPECT_EQ(heard, (QList<bool>{true, false}));
}
