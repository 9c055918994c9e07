#pragma once
#include "ViewController.h"
#include "ZVAlphaNavigationBar.h"

#include <QPointer>
#include <QString>

namespace platform {
class MoviePlayer;
}

// Plays one video full screen on black under a "视频播放" bar, with the player's own controls. A
// remote video that shows no picture 2 s after opening, and has not already ended, is started
// once more with a new player. Without a sound device the picture plays and the user is told
// once that the sound cannot be played.
// Callers make it, set the URL (a file URL for the app's own files) and present it.
class ZVMoviePlayerViewController : public ui::ViewController, private ZVAlphaNavigationBarDelegate {
    Q_OBJECT
public:
    static constexpr double kRetryDelay = 2.0;

    ZVMoviePlayerViewController();
    ~ZVMoviePlayerViewController() override;

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    // True for a file in the app's own data folder, which plays at once without the retry.
    bool isLocal() const;
    bool isPlayed() const { return m_isPlayed; }
    // Made on first use; null again after the screen has gone.
    platform::MoviePlayer* moviePlayer();
    ZVAlphaNavigationBar* navBar() const { return m_navBar; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void navigationBarBack(ZVAlphaNavigationBar* bar) override;
    void retryIfNotShowing();
    void dropPlayer();
    void placePicture();
    void observe();
    void tellIfSilent();

    QString m_url;
    QPointer<platform::MoviePlayer> m_moviePlayer;
    QPointer<ZVAlphaNavigationBar> m_navBar;
    bool m_isPlayed = false;
    bool m_closing = false;
    bool m_toldSilent = false;
    bool m_askedFile = false;
    // Known to be silent before the page was on screen: said once it is.
    bool m_silentUntold = false;
    quint64 m_retryTask = 0;
};
