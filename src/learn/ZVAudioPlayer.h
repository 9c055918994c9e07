#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace platform {
class AudioPlayer;
}

class ZVAudioPlayerDelegate;

// The one player of spoken-English practice, shared by the word list and the practice screen:
// a word's cached reference MP3 or a recorded WAV take. A new playback anywhere replaces the one
// before without running its end action. While a sound plays, the proximity sensor moves it to
// the earpiece when the phone is held to the ear and back to the loudspeaker when it is not.
class ZVAudioPlayer : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void()>;

    // The instance of the process, made on first use (a first use from two threads still
    // makes one).
    static ZVAudioPlayer* audioPlayer();

    // Runs start at once (even when the file then fails to open), keeps over as the end action
    // of this playback and plays the file; true when it plays.
    bool startPlay(const QString& fileURL, const Block& start, const Block& over);
    // Stops what plays (without its end action) and plays the file; false, with nothing
    // playing, when the file cannot be opened.
    bool startPlay(const QString& fileURL);
    // Stops the playback and runs its end action once; nothing loaded, nothing happens.
    void stopPlay();
    bool isPlay() const;
    // true: the loudspeaker; false: the earpiece of play-and-record. Always true.
    bool LoudSpeaker(bool bOpen);
    void sensorStateChange();

    // Not owned; nobody in the app sets one yet.
    ZVAudioPlayerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAudioPlayerDelegate* delegate) { m_delegate = delegate; }
    // The player of the current or last playback, or nullptr.
    platform::AudioPlayer* player() const { return m_player; }

    // Declared by the word player's callers of old; nothing reads them.
    QString url;
    bool play = false;
    bool hasPause = false;

private:
    ZVAudioPlayer();
    void didFinishPlaying();
    void decodeErrorDidOccur();
    void runPlayOver();

    platform::AudioPlayer* m_player = nullptr;  // a child of this object
    Block m_playOver;
    ZVAudioPlayerDelegate* m_delegate = nullptr;
};
