/*
 * Builds the voice-note strip's subviews once, at construction, and lays them out from the strip's
 * height. A tap on the play button only reports to the delegate; the strip never flips the
 * button's selection or shows progress itself, which the delegate does through setProgressHidden()
 * and reset(). The caption and the progress group are never shown together.
 */
#include "ZVAuidoPlayView.h"

#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ProgressView.h"
#include "ZVCommonFunctions.h"

// With this frame the layout below puts a 60 × 60 button at the left and the caption and bar from
// x = 70.
ZVAuidoPlayView::ZVAuidoPlayView() : ZVAuidoPlayView(ui::Rect(0, 0, 100, 60)) {}

ZVAuidoPlayView::ZVAuidoPlayView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent) { build(); }

void ZVAuidoPlayView::build()
{
    const QColor grey = ZVColorFromHexString(QStringLiteral("798b9a"));

    m_backView = new ui::View();
    m_backView->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#F8F8F8")));
    addSubview(m_backView);

    m_playButton = new ui::Button(ui::Button::Type::Custom);
    m_playButton->setBackgroundImage(ui::Image::named(QStringLiteral("btn_audioPlay")));
    // The selected state shows the stop picture, so a strip whose button the delegate selected
    // offers to stop.
    m_playButton->setBackgroundImage(ui::Image::named(QStringLiteral("btn_audioStop")), ui::ControlState::Selected);
    m_playButton->setAdjustsImageWhenHighlighted(false);
    m_playButton->addTarget([this] { clickPlayButton(); }, ui::ControlEvent::TouchUpInside, this);
    addSubview(m_playButton);

    m_title = new ui::Label();
    m_title->setText(QStringLiteral("点击播放音频"));
    m_title->setTextColor(grey);
    addSubview(m_title);

    m_progress = new ui::ProgressView();
    m_progress->setProgressTintColor(QColor(72, 160, 53));
    m_progress->setProgress(0);
    addSubview(m_progress);

    // Both time labels are made alike and start at "00:00"; only their frames differ in
    // layoutSubviews().
    const auto timeLabel = [&] {
        auto* label = new ui::Label();
        label->setText(QStringLiteral("00:00"));
        label->setTextColor(grey);
        label->setFont(ui::Font::systemFont(12));
        addSubview(label);
        return label;
    };
    m_currentTime = timeLabel();
    m_duration = timeLabel();
    // A new strip starts on its caption, as after reset().
    setProgressHidden(true);
}

void ZVAuidoPlayView::setProgressHidden(bool hidden)
{
    m_progress->setHidden(hidden);
    m_currentTime->setHidden(hidden);
    m_duration->setHidden(hidden);
    m_title->setHidden(!hidden);
}

void ZVAuidoPlayView::reset()
{
    setProgressHidden(true);
    m_playButton->setSelected(false);
}

void ZVAuidoPlayView::clickPlayButton()
{
    // With no delegate set, a tap does nothing.
    if (m_delegate)
        m_delegate->handleEvent(this, m_playButton->isSelected() ? 1 : 2);
}

void ZVAuidoPlayView::layoutSubviews()
{
    const ui::Rect b = bounds();
    m_backView->setFrame(b);
    // The button is a square as tall as the strip. For 100 × 60: title at y 20, bar at y 29 and 25
    // wide (100 − 5 − 70), times at y 36, the duration ending at x 95 with the bar.
    const double side = b.height();
    m_playButton->setFrame({0, 0, side, side});
    const double left = side + 10;
    m_title->setFrame({left, side / 2 - 10, 110, 20});
    // The width is kept at zero or more when the strip is narrower than its height plus 15.
    m_progress->setFrame({left, side / 2 - 1, std::max(0.0, b.width() - 5 - left), 2});
    const ui::Size cur = m_currentTime->sizeThatFits({0, 0});
    const ui::Size dur = m_duration->sizeThatFits({0, 0});
    const double below = m_progress->frame().maxY() + 5;
    m_currentTime->setFrame({left, below, cur.width, cur.height});
    m_duration->setFrame({m_progress->frame().maxX() - dur.width, below, dur.width, dur.height});
}
