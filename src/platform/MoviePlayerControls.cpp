/*
 * Builds the on-screen controls of a movie player and keeps them in step with it. The constructor
 * creates the two bars and connects to the player's signals. stateChanged swaps the play and pause
 * glyphs and starts or stops a timer that calls refresh during playback. refresh derives the time
 * labels, the progress and the thumb from the player's time, a drag in progress, or the ended
 * state. finished and replay flip m_ended, which swaps the play button for replay, and an event
 * filter keeps the controls the size of their superview.
 */
#include "MoviePlayerControls.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Image.h"
#include "Label.h"
#include "MoviePlayer.h"
#include "ProgressView.h"
#include "Scheduler.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Pixels per point for the drawn glyphs; Image receives the same scale with the picture.
constexpr double kGlyphScale = 2;
constexpr double kTimeWidth = 50;
constexpr double kThumb = 14;

enum class Glyph { Play, Pause, Replay };

// The player's own glyphs, drawn rather than looked up: the platform ships no images.
Image glyph(Glyph kind, double side)
{
    // A 22-point glyph becomes a 44-pixel square; the painter is scaled so the shapes below are
    // given in points.
    const int px = int(std::lround(side * kGlyphScale));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kGlyphScale, kGlyphScale);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const double s = side;
    switch (kind) {
    case Glyph::Play: {
        QPainterPath path;
        path.moveTo(s * 0.28, s * 0.18);
        path.lineTo(s * 0.82, s * 0.5);
        path.lineTo(s * 0.28, s * 0.82);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::Pause:
        p.drawRect(QRectF(s * 0.24, s * 0.2, s * 0.18, s * 0.6));
        p.drawRect(QRectF(s * 0.58, s * 0.2, s * 0.18, s * 0.6));
        break;
    case Glyph::Replay: {
        // An open circle turning back on itself, with its arrow head.
        QPen pen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        // Qt angles are in sixteenths of a degree: the arc starts at 100 degrees and sweeps 300
        // counter-clockwise, leaving a 60-degree gap near the top where the head is drawn.
        p.drawArc(ring, 100 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath head;
        head.moveTo(s * 0.38, s * 0.08);
        head.lineTo(s * 0.56, s * 0.2);
        head.lineTo(s * 0.38, s * 0.32);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
    p.end();
    return Image(image, kGlyphScale);
}

Label* timeLabel(View* parent)
{
    auto* label = new Label;
    label->setFont(Font::systemFont(12));
    label->setTextColor(colors::white());
    label->setTextAlignment(TextAlignment::Center);
    parent->addSubview(label);
    return label;
}
} // namespace

MoviePlayerControls::MoviePlayerControls(platform::MoviePlayer* player, QWidget* parent) : View({}, parent), m_player(player)
{
    m_top = new View;
    m_top->setBackgroundColor(QColor(0, 0, 0, 150));
    addSubview(m_top);
    m_done = new Button;
    m_done->setTitle(QStringLiteral("完成"));
    m_done->setTitleColor(colors::white());
    m_done->addTarget([this] {
        if (m_player)
            m_player->exitFullscreen();
    }, ControlEvent::TouchUpInside, this);
    m_top->addSubview(m_done);

    m_bar = new View;
    m_bar->setBackgroundColor(QColor(0, 0, 0, 150));
    addSubview(m_bar);
    m_play = new Button;
    m_play->addTarget([this] { playOrPause(); }, ControlEvent::TouchUpInside, this);
    m_bar->addSubview(m_play);
    m_elapsed = timeLabel(m_bar);
    m_remaining = timeLabel(m_bar);
    m_track = new ProgressView;
    m_track->setProgressTintColor(colors::white());
    m_track->setTrackTintColor(QColor(255, 255, 255, 90));
    m_bar->addSubview(m_track);
    m_thumb = new View;
    m_thumb->setBackgroundColor(colors::white());
    m_thumb->setCornerRadius(kThumb / 2);
    m_bar->addSubview(m_thumb);
    m_scrub = new View;
    // Both gestures report the touch's x within the strip; a drag only previews until it ends or
    // is cancelled, while a tap seeks at once.
    const auto scrubbed = [this](GestureRecognizer* g, bool done) { seekAt(g->locationInView(m_scrub).x, done); };
    m_scrub->addGestureRecognizer(new PanGestureRecognizer([scrubbed](GestureRecognizer* g) {
        if (g->state() == GestureRecognizer::State::Began || g->state() == GestureRecognizer::State::Changed)
            scrubbed(g, false);
        else if (g->state() == GestureRecognizer::State::Ended || g->state() == GestureRecognizer::State::Cancelled)
            scrubbed(g, true);
    }));
    m_scrub->addGestureRecognizer(new TapGestureRecognizer([scrubbed](GestureRecognizer* g) { scrubbed(g, true); }));
    m_bar->addSubview(m_scrub);

    m_replay = new Button;
    m_replay->setImage(glyph(Glyph::Replay, 26));
    m_replay->setHidden(true);
    m_replay->addTarget([this] { replay(); }, ControlEvent::TouchUpInside, this);
    m_bar->addSubview(m_replay);

    // Connected with this as context, so the handlers stop running once the controls are
    // destroyed.
    if (m_player) {
        connect(m_player, &platform::MoviePlayer::playbackStateDidChange, this, [this] { stateChanged(); });
        connect(m_player, &platform::MoviePlayer::playbackDidFinish, this,
                [this](platform::MoviePlayer::FinishReason reason) { finished(int(reason)); });
        connect(m_player, &platform::MoviePlayer::loadStateDidChange, this, [this] { refresh(); });
        connect(m_player, &platform::MoviePlayer::readyForDisplayDidChange, this, [this] { refresh(); });
    }
    // Sets the first glyph and timer from the player's present state, since no signal comes for a
    // state the player is already in.
    stateChanged();
}

MoviePlayerControls::~MoviePlayerControls() = default;

QString MoviePlayerControls::timeText(double seconds, bool left)
{
    // Elapsed time rounds down and time left rounds up, each with a millionth of a second of
    // slack: 64.9999999 elapsed shows "1:05", 2.2 left shows "-0:03", and negative times clamp to
    // 0.
    const int whole = std::max(0, int(left ? std::ceil(seconds - 1e-6) : std::floor(seconds + 1e-6)));
    const QString text = QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    return left ? QStringLiteral("-") + text : text;
}

void MoviePlayerControls::didMoveToSuperview()
{
    // Stops watching the old superview before following the new one; a null superview leaves
    // nothing watched.
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = superview();
    if (m_host) {
        m_host->installEventFilter(this);
        setFrame(m_host->bounds());
    }
}

bool MoviePlayerControls::eventFilter(QObject* watched, QEvent* event)
{
    // Follows each resize of the host so the controls keep filling it; the event is passed on
    // either way.
    if (watched == m_host && event->type() == QEvent::Resize)
        setFrame(m_host->bounds());
    return View::eventFilter(watched, event);
}

Rect MoviePlayerControls::pictureFrame() const
{
    const Rect b = bounds();
    // One bar height above and below: a 320 by 480 view gives a picture at y 44, 320 wide and 392
    // high, and a view shorter than two bars gives height 0.
    return {0, barHeight, b.width(), std::max(0.0, b.height() - 2 * barHeight)};
}

void MoviePlayerControls::layoutSubviews()
{
    const Rect b = bounds();
    m_top->setFrame({0, 0, b.width(), barHeight});
    m_done->setFrame({8, 6, 56, 32});
    m_bar->setFrame({0, b.height() - barHeight, b.width(), barHeight});
    m_play->setFrame({0, 0, barHeight, barHeight});
    m_elapsed->setFrame({barHeight, 0, kTimeWidth, barHeight});
    m_remaining->setFrame({b.width() - kTimeWidth - 6, 0, kTimeWidth, barHeight});
    // The track fills the space between the labels with 4-point gaps: a width of 320 gives a track
    // at x 98 that is 162 wide.
    const double trackX = m_elapsed->frame().maxX() + 4;
    const double trackW = std::max(0.0, m_remaining->frame().x() - 4 - trackX);
    m_track->setFrame({trackX, (barHeight - 3) / 2, trackW, 3});
    // The strip overhangs the track by half a thumb on each side and spans the bar's height, so
    // the thumb can be grabbed at either end.
    m_scrub->setFrame({trackX - kThumb / 2, 0, trackW + kThumb, barHeight});
    m_replay->setFrame(m_play->frame());
    refresh();
}

void MoviePlayerControls::refresh()
{
    const bool fullscreen = m_player && m_player->isFullscreen();
    m_done->setHidden(!fullscreen);
    const double duration = m_player ? std::max(0.0, m_player->duration()) : 0;
    double at = m_player ? m_player->currentPlaybackTime() : 0;
    // A drag in progress shows its target; otherwise an ended movie shows its full length,
    // whatever time the player itself reports.
    if (m_dragTime >= 0)
        at = m_dragTime;
    else if (m_ended)
        at = duration;
    // Clamped into 0 to duration; with an unknown duration of 0, both labels and the track show
    // zero.
    at = std::clamp(at, 0.0, duration);
    // At the end the time played is the movie's length, as the time left is none.
    m_elapsed->setText(timeText(m_ended && m_dragTime < 0 ? std::round(duration) : at));
    m_remaining->setText(timeText(duration - at, true));
    // The thumb is centred at the fraction along the track: 0.5 on a 162-wide track at x 98 puts
    // its left edge at 98 + 81 - 7 = 172.
    const double fraction = duration > 0 ? at / duration : 0;
    m_track->setProgress(fraction);
    const Rect track = m_track->frame();
    m_thumb->setFrame({track.x() + fraction * track.width() - kThumb / 2, (barHeight - kThumb) / 2, kThumb, kThumb});
}

void MoviePlayerControls::playOrPause()
{
    if (!m_player)
        return;
    // Playing pauses; an ended movie starts again from the beginning; any other state plays from
    // the current position.
    if (m_player->playbackState() == platform::MoviePlayer::Playing)
        m_player->pause();
    else if (m_ended)
        replay();
    else
        m_player->play();
}

void MoviePlayerControls::replay()
{
    if (!m_player)
        return;
    m_ended = false;
    m_replay->setHidden(true);
    m_play->setHidden(false);
    // Seeks before playing so that playback starts at 0 rather than at the end.
    m_player->setCurrentPlaybackTime(0);
    m_player->play();
    refresh();
}

void MoviePlayerControls::stateChanged()
{
    const bool playing = m_player && m_player->playbackState() == platform::MoviePlayer::Playing;
    if (playing) {
        m_ended = false;
        m_replay->setHidden(true);
        m_play->setHidden(false);
    }
    m_showsPlay = !playing;
    m_play->setImage(glyph(m_showsPlay ? Glyph::Play : Glyph::Pause, 22));
    updateTimer();
    refresh();
}

void MoviePlayerControls::finished(int reason)
{
    // Errors and user exits leave the controls as they are; only a natural end shows replay.
    if (reason != platform::MoviePlayer::PlaybackEnded)
        return;
    // The picture stays on the last frame; the way back to the beginning is offered over it.
    m_ended = true;
    m_replay->setHidden(false);
    m_play->setHidden(true);
    refresh();
}

void MoviePlayerControls::seekAt(double x, bool done)
{
    if (!m_player)
        return;
    const Rect track = m_track->frame();
    // x is in the strip's coordinates, so the strip's offset is added before measuring along the
    // track: x 81 in a strip at 91 over a track at 98, 162 wide, gives about 0.457; a zero-width
    // track gives 0.
    const double fraction = track.width() > 0 ? std::clamp((x + m_scrub->frame().x() - track.x()) / track.width(), 0.0, 1.0) : 0;
    m_dragTime = fraction * std::max(0.0, m_player->duration());
    if (done) {
        const double to = m_dragTime;
        // Cleared before seeking so the next refresh shows the player's own time again.
        m_dragTime = -1;
        // Dropping before the end leaves the ended state; dropping at the very end keeps replay
        // shown.
        if (m_ended && to < m_player->duration()) {
            m_ended = false;
            m_replay->setHidden(true);
            m_play->setHidden(false);
        }
        m_player->setCurrentPlaybackTime(to);
    }
    refresh();
}

void MoviePlayerControls::updateTimer()
{
    const bool playing = m_player && m_player->playbackState() == platform::MoviePlayer::Playing;
    // At most one timer: it is created when playing starts, then invalidated and released with
    // deleteLater on any other state.
    if (playing && !m_timer) {
        m_timer = new platform::Timer(refreshInterval, true, [this] { refresh(); }, this);
    } else if (!playing && m_timer) {
        m_timer->invalidate();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

} // namespace ui
