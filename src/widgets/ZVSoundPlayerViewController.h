#pragma once
#include "ViewController.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform {
class AudioPlayer;
class MoviePlayer;
class Timer;
} // namespace platform

namespace ui {
class Button;
class Label;
} // namespace ui

// The full-screen "试听" page for one audio: a large play/pause button and a count-down of the
// time left. A local file plays through the audio player; an address beginning with "http"
// through the movie player, with the button disabled until it has loaded.
//
// Callers make it, set the URL, wrap it as the root of a plain navigation stack and present
// the stack; "取消" dismisses it.
class ZVSoundPlayerViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVSoundPlayerViewController();
    ~ZVSoundPlayerViewController() override;

    QString url() const { return m_url; }
    // Before the view loads. Anything not beginning with "http" is a local path.
    void setUrl(const QString& url);
    bool isLocal() const { return m_local; }

    qint64 time() const { return m_time; }
    ui::Button* playButton() const { return m_playButton; }
    ui::Label* timeLabel() const { return m_timeLabel; }
    // The player of the kind the URL asks for (null when a local file does not open).
    platform::AudioPlayer* audioPlayer();
    platform::MoviePlayer* moviePlayer();

    void viewDidLoad() override;

    void buttonClick();
    void leftClick();

private:
    void setTime(qint64 time);
    platform::Timer* timer();
    void timerRun();
    void mediaPlayerPlaybackStateChange();
    void loadStateDidChangeCallback();
    void audioPlayerDidFinishPlaying(bool successfully);
    qint64 wholeDuration() const;

    QString m_url;
    bool m_local = true;
    std::unique_ptr<platform::AudioPlayer> m_audioPlayer;
    bool m_audioPlayerTried = false;
    QPointer<platform::MoviePlayer> m_moviePlayer;
    platform::Timer* m_timer = nullptr;
    qint64 m_time = 0;
    ui::Button* m_playButton = nullptr;
    ui::Label* m_timeLabel = nullptr;
};
