#pragma once
#include "View.h"

#include <QPointer>

namespace platform {
class MoviePlayer;
class Timer;
} // namespace platform

namespace ui {

class Button;
class Label;
class ProgressView;

// The controls a phone's full-screen movie player lays over its picture: "完成" at the top
// (in full screen), and a bar at the bottom with play / pause, the time played, the position
// (tap or drag it to move there) and the time left. At the end the player stays on the last
// picture with a replay button in the middle, and play starts again from the beginning.
// While the movie plays the controls go away after a few seconds untouched; a tap on the
// picture brings them back (or sends them away). Paused or stopped, they stay. They fill the
// view they are added to, following its size.
class MoviePlayerControls : public View {
    Q_OBJECT
public:
    static constexpr double barHeight = 44;
    static constexpr double hideDelay = 3.0;
    // How often the time and position follow the movie while it plays.
    static constexpr double refreshInterval = 0.25;

    explicit MoviePlayerControls(platform::MoviePlayer* player, QWidget* parent = nullptr);
    ~MoviePlayerControls() override;

    Button* doneButton() const { return m_done; }
    Button* playButton() const { return m_play; }
    Button* replayButton() const { return m_replay; }
    Label* elapsedLabel() const { return m_elapsed; }
    Label* remainingLabel() const { return m_remaining; }
    ProgressView* positionView() const { return m_track; }
    View* bottomBar() const { return m_bar; }
    // The strip over the position that takes taps and drags.
    View* positionArea() const { return m_scrub; }
    // True while the bars are on screen.
    bool controlsShown() const;
    // True while play would start the movie (paused, stopped or ended).
    bool showsPlay() const { return m_showsPlay; }

    // "1:05", "-0:03" for a time left.
    static QString timeText(double seconds, bool left = false);

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playOrPause();
    void replay();
    void stateChanged();
    void finished(int reason);
    void refresh();
    void seekAt(double x, bool done);
    void showControls(bool shown);
    void toggleControls();
    void scheduleHide();
    void cancelHide();
    void updateTimer();

    QPointer<platform::MoviePlayer> m_player;
    QPointer<View> m_host;
    View* m_backdrop = nullptr;
    Button* m_done = nullptr;
    View* m_bar = nullptr;
    Button* m_play = nullptr;
    Label* m_elapsed = nullptr;
    Label* m_remaining = nullptr;
    ProgressView* m_track = nullptr;
    View* m_thumb = nullptr;
    View* m_scrub = nullptr;
    Button* m_replay = nullptr;
    platform::Timer* m_timer = nullptr;
    quint64 m_hideTask = 0;
    double m_dragTime = -1;   // the position being dragged to, -1 when none
    bool m_ended = false;
    bool m_showsPlay = true;
};

} // namespace ui
