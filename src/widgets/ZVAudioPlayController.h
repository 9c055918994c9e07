#pragma once
#include "ZVAuidoPlayView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace platform {
class MoviePlayer;
class Timer;
} // namespace platform

// Plays one voice note at a time for a screen that lists many, and drives the strip of the row
// that plays. List screens keep {"index": row} in userInfo so that a strip reused for another
// row is reset and the playing row's strip can be handed back with setView() when its cell is
// rebuilt. A screen with a single note may show the controller's own strip (view()).
class ZVAudioPlayController : public QObject, public ZVAuidoPlayViewDelegate {
    Q_OBJECT
public:
    // url: a file path or an http(s) address; empty until the first playWithURL().
    explicit ZVAudioPlayController(const QString& url = {}, QObject* parent = nullptr);
    ~ZVAudioPlayController() override;

    QString url() const { return m_url; }
    // Stops whatever plays, attaches the strip (the controller's own when null), selects its
    // button and plays the URL.
    void playWithURL(const QString& url, ZVAuidoPlayView* playView);
    // True when userInfo holds "index" with that integer value.
    bool isPlayingWithIndex(qint64 index) const;
    // Plays url when nothing plays, otherwise stops.
    void play();
    // Stops the player and returns the strip to its caption; userInfo is cleared.
    void stop();

    // The strip of the current play; made on first use, with the controller as its delegate.
    // The controller owns its own strip until the caller puts it into a view.
    ZVAuidoPlayView* view();
    // Re-attaches a strip to the current play: button selected, progress shown while playing.
    void setView(ZVAuidoPlayView* view);

    // The 0.5 s progress updates: started again when a play goes on, stopped while the list
    // is off screen (the sound goes on).
    void startUpdate();
    void stopUpdate();
    bool isUpdating() const { return m_timer; }

    QVariantMap userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariantMap& userInfo) { m_userInfo = userInfo; }

    // The player of the current play (null before the first); tests drive it.
    platform::MoviePlayer* player() const;

    // Taps of the attached strip, whatever the event, toggle the play.
    void handleEvent(ZVAuidoPlayView* auidoPlayView, qint64 event) override;

    static constexpr double kTick = 0.5;

private:
    void playerStateChanged(bool playbackChanged);
    void beginProgress();
    void tick();
    void writeTimes(double current, double duration);
    void showTimes();
    bool isPlaying() const;

    QString m_url;
    QPointer<ZVAuidoPlayView> m_view;
    QPointer<ZVAuidoPlayView> m_ownView;
    QPointer<platform::MoviePlayer> m_player;
    platform::Timer* m_timer = nullptr;
    quint64 m_timerStart = 0;  // the pending 0.5 s delay before the timer is made
    QVariantMap m_userInfo;
};
