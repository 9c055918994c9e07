#pragma once
#include "View.h"

namespace ui {
class Button;
class Label;
class ProgressView;
} // namespace ui

class ZVAuidoPlayView;

class ZVAuidoPlayViewDelegate {
public:
    virtual ~ZVAuidoPlayViewDelegate() = default;
    // event: 1 when the play button was selected at the tap (it was playing), 2 when not.
    virtual void handleEvent(ZVAuidoPlayView* auidoPlayView, qint64 event) = 0;
};

// The voice-note strip of homework cards and answers: a play button and a caption inviting
// the user to listen; while the note plays, a progress bar with the elapsed and the remaining
// time takes the caption's place.
class ZVAuidoPlayView : public ui::View {
    Q_OBJECT
public:
    // 100 × 60 unless a frame is given.
    ZVAuidoPlayView();
    explicit ZVAuidoPlayView(const ui::Rect& frame, QWidget* parent = nullptr);

    ZVAuidoPlayViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVAuidoPlayViewDelegate* delegate) { m_delegate = delegate; }

    ui::View* backView() const { return m_backView; }
    ui::Button* playButton() const { return m_playButton; }
    ui::Label* title() const { return m_title; }
    ui::ProgressView* progress() const { return m_progress; }
    ui::Label* currentTime() const { return m_currentTime; }
    ui::Label* duration() const { return m_duration; }

    // Bar and times hidden as given, the caption the other way round.
    void setProgressHidden(bool hidden);
    // Back to the caption with the button not selected.
    void reset();
    void clickPlayButton();

    void layoutSubviews() override;

private:
    void build();

    ZVAuidoPlayViewDelegate* m_delegate = nullptr;
    ui::View* m_backView = nullptr;
    ui::Button* m_playButton = nullptr;
    ui::Label* m_title = nullptr;
    ui::ProgressView* m_progress = nullptr;
    ui::Label* m_currentTime = nullptr;
    ui::Label* m_duration = nullptr;
};
