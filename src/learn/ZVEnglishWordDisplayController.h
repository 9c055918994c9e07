#pragma once
#include "Button.h"
#include "Label.h"
#include "ScrollView.h"
#include "SpeechEngineDelegate.h"
#include "ViewController.h"
#include "ZVEngineWait.h"
#include "ZVEnglishLearnWord.h"
#include "ZVEnglishWordDisplayInput.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <memory>

class ZVSpeechEngineHolder;


// Practice of one word type, word by word: the reference audio, a take scored by the speech
// engine of ZVSpeechEngineHolder, the best score kept in the shared word objects (and, once the
// server took the take's score, in the local word store), the take's replay, and steps to the
// previous and next word.
class ZVEnglishWordDisplayController : public ui::ViewController,
                                       public ZVEnglishWordDisplayInput,
                                       public platform::SpeechEngineDelegate {
    Q_OBJECT
public:
    ZVEnglishWordDisplayController();
    ~ZVEnglishWordDisplayController() override;

    void setDataSource(const QList<std::shared_ptr<ZVEnglishLearnWord>>& dataSource) override { m_dataSource = dataSource; }
    void setIndex(qint64 index) override { m_index = index; }
    const QList<std::shared_ptr<ZVEnglishLearnWord>>& dataSource() const { return m_dataSource; }
    qint64 index() const { return m_index; }
    std::shared_ptr<ZVEnglishLearnWord> currentModel() const { return m_dataSource.value(m_index - 1); }

    // Everything after the first ":" of the text, else the whole text.
    static QString referenceText(const QString& enWord);
    // The parameters the engine gets with each take.
    static QJsonObject speechRequest(const QString& userId, const QString& refText);
    // Letters, digits, "_" and "-" only: a record id that names a file in the voice folder.
    static bool isSafeRecordId(const QString& recordId);
    // What the hint under the record button says for an engine status.
    static QString recordHint(int engineStatus);

    // The holder the screens use: the shared one unless one was set (tests); nullptr restores it.
    static ZVSpeechEngineHolder& holder();
    static void setHolder(ZVSpeechEngineHolder* holder);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void addEngine();
    void initEngineSuccess();
    void initEngineError();
    void changeContent();
    void changeTopContent();
    void changeMiddleContent();
    void changeBottomContent();
    void hideMiddleOtherView();
    void hidePauseButton();
    void hideRecordButton();
    void topPlayerVerify();
    void middleRecord1Verify();
    void horeButtonClick();
    void startRecord();
    void stopRecord();
    void playRecord();
    void lastButtonClick();
    void nextButtonClick();
    // Raises the word's best score with its latest take, and sends that take's score.
    void giveScore(const std::shared_ptr<ZVEnglishLearnWord>& word);
    // The take of that record id belongs to the word showing now, whichever word shows when
    // its answer comes.
    void takeStarted(const QString& recordId);

    void resultReceived(platform::SpeechEngine*, const QString& recordId, const QString& json) override;
    void replayFinished(platform::SpeechEngine*, platform::SpeechStopType) override;

    ui::Button* indexButton() const { return m_indexButton; }
    ui::Button* horeButton() const { return m_horeButton; }
    ui::Label* englishLabel() const { return m_englishLabel; }
    ui::Label* chinaLabel() const { return m_chinaLabel; }
    ui::View* middleLeftView() const { return m_middleLeftView; }
    ui::View* middleRightView() const { return m_middleRightView; }
    ui::Label* scoreLabel() const { return m_scoreLabel; }
    ui::Label* highLabel() const { return m_highLabel; }
    ui::Button* recordButton() const { return m_recordButton; }
    ui::Button* pauseButton() const { return m_pauseButton; }
    ui::Button* playButton() const { return m_playButton; }
    ui::Button* lastButton() const { return m_lastButton; }
    ui::Button* nextButton() const { return m_nextButton; }
    QString lastRecordId() const { return m_lastRecordId; }

private:
    void buildBottom();
    void buildMiddle();
    void buildTop();
    void showEngineStatus();

    QList<std::shared_ptr<ZVEnglishLearnWord>> m_dataSource;
    qint64 m_index = 1;
    QString m_lastRecordId;
    // Takes started and not answered yet, by record id, with the word each was taken for.
    QHash<QString, std::shared_ptr<ZVEnglishLearnWord>> m_takes;
    ZVEngineWait m_engineWait;

    QPointer<ui::ScrollView> m_topView;
    QPointer<ui::Button> m_indexButton;
    QPointer<ui::Button> m_horeButton;
    QPointer<ui::Label> m_englishLabel;
    QPointer<ui::Label> m_chinaLabel;
    QPointer<ui::View> m_middleView;
    QPointer<ui::View> m_middleTopRule;
    QPointer<ui::View> m_middleBottomRule;
    QPointer<ui::Label> m_hintLabel;
    QPointer<ui::View> m_middleLeftView;
    QPointer<ui::Label> m_scoreLabel;
    QPointer<ui::View> m_middleRightView;
    QPointer<ui::Button> m_playButton;
    QPointer<ui::Label> m_highLabel;
    QPointer<ui::Button> m_recordButton;
    QPointer<ui::Button> m_pauseButton;
    QPointer<ui::View> m_bottomView;
    QPointer<ui::Button> m_lastButton;
    QPointer<ui::Button> m_nextButton;
};
