#pragma once
#include "AudioFormat.h"
#include "View.h"
#include "ZVFileModel.h"

#include <QString>
#include <memory>

namespace platform {
class AudioPlayer;
class AudioRecorder;
class Timer;
} // namespace platform

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
} // namespace ui

class ZVSoundRecordView;

class ZVSoundRecordViewDelegate {
public:
    virtual ~ZVSoundRecordViewDelegate() = default;
    // The confirmed recording as an MP3 ("mp3", its length in whole seconds in totaltime).
    virtual void completeWithInfo(ZVSoundRecordView* soundView, std::shared_ptr<ZVFileModel> info) = 0;
};

// The bottom panel that records a voice message of at most 300 s over a dimmed overlay, plays
// it back, records it again or confirms it. Confirming converts the take to MP3 beside it and
// hands it to the delegate; the panel then removes itself. The handle at its top and a tap on
// the overlay close it without telling the delegate.
//
// Callers make it with the main screen's bounds, set the delegate and add it to their window.
class ZVSoundRecordView : public ui::View {
    Q_OBJECT
public:
    enum Tag { kTopTag = 11, kTipTag = 12, kRecordTag = 13, kPlayerTag = 14, kTimeTag = 15, kBottomTag = 16 };
    static constexpr qint64 kMaxSeconds = 300;
    static constexpr double kPanelHeight = 256;

    ZVSoundRecordView();
    explicit ZVSoundRecordView(const ui::Rect& frame, QWidget* parent = nullptr);
    ~ZVSoundRecordView() override;

    ZVSoundRecordViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVSoundRecordViewDelegate* delegate) { m_delegate = delegate; }

    ui::View* backView() const { return m_backView; }
    ui::Button* recordButton() const { return m_recordButton; }
    ui::Button* playerButton() const { return m_playerButton; }
    ui::Button* resetButton() const { return m_resetButton; }
    ui::Button* uploadButton() const { return m_uploadButton; }
    ui::Label* timeLabel() const { return m_timeLabel; }

    // 1 recording or ready to record, 2 recorded (the bottom bar shows).
    unsigned soundType() const { return m_soundType; }
    qint64 seconds() const { return m_seconds; }
    qint64 recordSeconds() const { return m_recordSeconds; }
    // The take, fixed on first use; every take of the panel overwrites it.
    QString audioURL();
    platform::AudioRecorder* audioRecorder();
    platform::AudioPlayer* audioPlayer();

    // "00:00:00" of a count of seconds.
    static QString timeText(qint64 seconds);
    // Five minutes at the panel's format is some 50 MB; a test of the time limit needs far less.
    static void setRecordFormatForTesting(const platform::AudioFormat& format);

    void topClick();
    void button1Click();
    void button2Click();
    void resetClick();
    void uploadClick();

    void layoutSubviews() override;

private:
    void build();
    void setAudioSession();
    void setSoundType(unsigned type);
    void setSeconds(qint64 seconds);
    platform::Timer* timer();
    void timerRun();
    void startRecord();
    void stopRecord();
    void startPlay();
    void stopPlay();
    void dropPlayer();
    void selfClick(ui::TapGestureRecognizer* tap);
    void converted(std::shared_ptr<ZVFileModel> model);

    ZVSoundRecordViewDelegate* m_delegate = nullptr;
    ui::View* m_backView = nullptr;
    ui::Button* m_topButton = nullptr;
    ui::Button* m_tipButton = nullptr;
    ui::Button* m_recordButton = nullptr;
    ui::Button* m_playerButton = nullptr;
    ui::Label* m_timeLabel = nullptr;
    ui::View* m_bottomView = nullptr;
    ui::Button* m_resetButton = nullptr;
    ui::Button* m_uploadButton = nullptr;
    std::unique_ptr<platform::AudioRecorder> m_audioRecorder;
    std::unique_ptr<platform::AudioPlayer> m_audioPlayer;
    platform::Timer* m_timer = nullptr;
    QString m_audioURL;
    unsigned m_soundType = 1;
    qint64 m_seconds = 0;
    qint64 m_recordSeconds = 0;
    bool m_closing = false;
};
