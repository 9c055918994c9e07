#pragma once
// A movie player that plays nothing: tests install it behind platform::MoviePlayer::create()
// with install(), then drive what a real player would report (load, first picture, states,
// end, leaving full screen) and read what the screen asked of it.
#include "MoviePlayer.h"
#include "MoviePlayerControls.h"
#include "View.h"

#include <QList>
#include <QPointer>

namespace zvtest {

class FakeMoviePlayer : public platform::MoviePlayer {
public:
    explicit FakeMoviePlayer(const QString& url) : MoviePlayer(url) { all().append(this); }
    ~FakeMoviePlayer() override
    {
        if (m_view && !m_view->parentWidget())
            delete m_view.data();
    }

    // Every fake made since install(), oldest first (deleted ones as null).
    static QList<QPointer<FakeMoviePlayer>>& all()
    {
        static QList<QPointer<FakeMoviePlayer>> list;
        return list;
    }
    static void install()
    {
        all().clear();
        platform::MoviePlayer::setFactory([](const QString& url) { return new FakeMoviePlayer(url); });
    }
    static FakeMoviePlayer* last() { return all().isEmpty() ? nullptr : all().last().data(); }

    // A black picture under the platform's controls, as the real player's.
    ui::View* view() override
    {
        if (!m_view) {
            m_view = new ui::View;
            m_view->setBackgroundColor(Qt::black);
            m_controls = new ui::MoviePlayerControls(this);
            m_view->addSubview(m_controls);
        }
        return m_view;
    }
    ui::MoviePlayerControls* controls() { return view() ? m_controls.data() : nullptr; }
    void prepareToPlay() override { ++prepares; }
    void play() override
    {
        ++plays;
        if (loadState() & Playable)
            changePlaybackState(Playing);
    }
    void pause() override { changePlaybackState(Paused); }
    void stop() override
    {
        ++stops;
        changePlaybackState(Stopped);
    }
    double duration() const override { return durationSeconds; }
    double currentPlaybackTime() const override { return position; }
    void setCurrentPlaybackTime(double seconds) override
    {
        position = seconds;
        seeks.append(seconds);
    }

    // What a real player reports.
    void simulateLoaded(bool startPlaying = true)
    {
        changeLoadState(Playable | PlaythroughOK);
        if (startPlaying && plays > 0)
            changePlaybackState(Playing);
    }
    void simulateFirstFrame() { changeReadyForDisplay(true); }
    void simulateState(PlaybackState state) { changePlaybackState(state); }
    void simulateEnd()
    {
        position = durationSeconds;
        changePlaybackState(Stopped);
        finish(PlaybackEnded);
    }
    void simulateError()
    {
        changePlaybackState(Stopped);
        finish(PlaybackError);
    }
    void simulateExitFullscreen() { exitFullscreen(); }
    void simulateHasAudio(bool on = true) { changeHasAudio(on); }

    double durationSeconds = 10;
    double position = 0;
    int prepares = 0;
    int plays = 0;
    int stops = 0;
    QList<double> seeks;

private:
    QPointer<ui::View> m_view;
    QPointer<ui::MoviePlayerControls> m_controls;
};

} // namespace zvtest
