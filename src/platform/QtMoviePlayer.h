#pragma once
#include "MoviePlayer.h"

#include <QPointer>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace ui {
class MoviePlayerControls;
}

namespace platform {

// The movie player on Qt Multimedia: QMediaPlayer drawing into a QVideoWidget (on the FFmpeg
// backend, see AudioSession::chooseMediaBackend), with sound where the machine has an output.
// Its view carries the phone player's controls (ui::MoviePlayerControls) over the picture, and
// takes Escape to leave full screen as their "完成" does.
class QtMoviePlayer : public MoviePlayer {
    Q_OBJECT
public:
    explicit QtMoviePlayer(const QString& contentURL, QObject* parent = nullptr);
    ~QtMoviePlayer() override;

    ui::View* view() override;
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    double currentPlaybackTime() const override;
    void setCurrentPlaybackTime(double seconds) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mediaStatusChanged();
    void finishOnce(FinishReason reason);
    void layoutView();

    std::unique_ptr<QMediaPlayer> m_player;
    QAudioOutput* m_audio = nullptr;
    QPointer<ui::View> m_view;
    // The view's address, compared without a cast: its events still come while it is destroyed,
    // when it is no View any more.
    const QObject* m_watchedView = nullptr;
    QVideoWidget* m_video = nullptr;
    ui::MoviePlayerControls* m_controls = nullptr;
    bool m_prepared = false;
    bool m_finished = false;
};

} // namespace platform
