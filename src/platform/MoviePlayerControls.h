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

// The controls of a phone's full-screen movie player: a bar at the top with "完成" (in full
// screen), and a bar at the bottom with play / pause, the time played, the position (tap or
// drag it to move there) and the time left. At the end the player stays on the last picture
// and a replay button takes the place of play: the movie starts again from the beginning.
// They fill the view they are added to, following its size; the picture goes between the
// bars (pictureFrame()): the video surface is a window of its own on the desktop, above any
// view laid over it, so nothing is laid over it and the bars stay shown.
class MoviePlayerControls : public View {
    Q_OBJECT
public:
    static constexpr double barHeight = 44;
    // How often the time and position follow the movie while it plays.
    static constexpr double refreshInterval = 0.25;

    explicit MoviePlayerControls(platform::MoviePlayer* player, QWidget* parent = nullptr);
    ~MoviePlayerControls() override;

    Button* doneButton() const { return m_done; }
    View* topBar() const { return m_top; }
    Button* playButton() const { return m_play; }
    Button* replayButton() const { return m_replay; }
    Label* elapsedLabel() const { return m_elapsed; }
    Label* remainingLabel() const { return m_remaining; }
    ProgressView* positionView() const { return m_track; }
    View* bottomBar() const { return m_bar; }
    // The strip over the position that takes taps and drags.
    View* positionArea() const { return m_scrub; }
    // Where the picture goes, in the controls' coordinates: between the bars.
    Rect pictureFrame() const;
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
    void updateTimer();

    QPointer<platform::MoviePlayer> m_player;
    QPointer<View> m_host;
    View* m_top = nullptr;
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
    double m_dragTime = -1;   // the position being dragged to, -1 when none
    bool m_ended = false;
    bool m_showsPlay = true;
};

} // namespace ui
