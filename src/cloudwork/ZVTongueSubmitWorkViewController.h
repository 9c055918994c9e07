#pragma once
#include "SpeechEngineDelegate.h"
#include "ViewController.h"
#include "XFUploadRequestView.h"
#include "ZVEngineWait.h"
#include "ZVHandInRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "Button.h"
#include "Label.h"

class ZVSpeechEngineHolder;
class ZVTextView;

// "交作业" of a spoken-English homework: the student reads the English text to the speech
// engine, which scores each take out of 100, replays the last take, and hands in the last
// scored take as MP3 with its score and an optional typed answer.
//
// The opener sets the keys before the push, with the setters or by property name.
class ZVTongueSubmitWorkViewController : public ui::ViewController, public platform::SpeechEngineDelegate {
    Q_OBJECT
    Q_PROPERTY(QString workId READ workId WRITE setWorkId)
    Q_PROPERTY(QString workType READ workType WRITE setWorkType)
    Q_PROPERTY(QString englishText READ englishText WRITE setEnglishText)
public:
    ZVTongueSubmitWorkViewController();
    ~ZVTongueSubmitWorkViewController() override;

    QString workId() const { return m_workId; }
    void setWorkId(const QString& workId) { m_workId = workId; }
    QString workType() const { return m_workType; }
    void setWorkType(const QString& workType) { m_workType = workType; }
    QString englishText() const { return m_englishText; }
    void setEnglishText(const QString& englishText) { m_englishText = englishText; }

    // The holder the screen uses: the shared one unless one was set (tests); nullptr restores it.
    static ZVSpeechEngineHolder& holder();
    static void setHolder(ZVSpeechEngineHolder* holder);
    // The request a take of the text hands the engine.
    QJsonObject engineRequest() const;

    void viewDidLoad() override;
    bool touchesBegan(ui::Point) override;

    void addEngine();
    void initEngineSuccess();
    void initEngineError();
    void startRecord();
    void stopRecord();
    void playRecord();
    void rightClick();
    void uploadWAV(const XFUploadRequestView::FileList& files);
    void post();
    // What the screen does once the hand-in is settled: it leaves when the school holds it, and
    // keeps the take for another try otherwise.
    void handedIn(ZVHandInRecord::Outcome outcome);
    // The hand-in's keys as the screen holds them now, with the take (ZVHandInRecord).
    QJsonObject handInForm() const;
    XFUploadRequestView* requestView();

    void resultReceived(platform::SpeechEngine*, const QString& recordId, const QString& json) override;
    void replayFinished(platform::SpeechEngine*, platform::SpeechStopType) override;

    // What the screen shows and holds, for its tests.
    ui::Label* englishLabel() const { return m_englishLabel; }
    ZVTextView* textView() const { return m_textView; }
    ui::View* middleView() const { return m_middleView; }
    ui::Button* recordButton() const { return m_recordButton; }
    ui::Button* pauseButton() const { return m_pauseButton; }
    ui::Label* label01() const { return m_label01; }
    ui::Label* highLabel() const { return m_highLabel; }
    ui::View* middleLeftView() const { return m_middleLeftView; }
    ui::Label* scoreLabel() const { return m_scoreLabel; }
    ui::View* middleRightView() const { return m_middleRightView; }
    ui::Button* playButton() const { return m_playButton; }
    ui::Button* submitButton() const { return m_submitButton; }
    QString lastRecordId() const { return m_lastRecordId; }
    QString resultRecordId() const { return m_resultRecordId; }
    const QJsonArray& uploadFiles() const { return m_uploadFiles; }
    bool isSubmitting() const { return m_submitting; }
    bool isWaitingForEngine() const { return m_engineWait.isWaiting(); }

private:
    // The take converted to MP3, then uploaded and handed in.
    void convertTake();
    void buildMiddle();
    void showRecordButton();
    void showPauseButton();
    void setResultPanelsHidden(bool hidden);
    void keyboardMoved(double y);

    QString m_workId;
    QString m_workType;
    QString m_englishText;
    ui::Label* m_englishLabel = nullptr;
    ZVTextView* m_textView = nullptr;
    QPointer<ui::View> m_middleView;
    QPointer<ui::Button> m_recordButton;
    QPointer<ui::Button> m_pauseButton;
    ui::Label* m_label01 = nullptr;
    QPointer<ui::Label> m_highLabel;
    QPointer<ui::View> m_middleLeftView;
    QPointer<ui::Label> m_scoreLabel;
    QPointer<ui::View> m_middleRightView;
    QPointer<ui::Button> m_playButton;
    ui::Button* m_submitButton = nullptr;
    QString m_lastRecordId;
    QString m_resultRecordId;
    double m_bestScore = -1;
    QPointer<XFUploadRequestView> m_requestView;
    QJsonArray m_uploadFiles;
    bool m_submitting = false;
    ZVEngineWait m_engineWait;
};
