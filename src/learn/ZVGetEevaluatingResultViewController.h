#pragma once
#include "ViewController.h"
#include "ZVMAgicRecordModelRecArr.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
}

// The end of one score-improvement challenge: it records the attempt, shows the badge it earned
// with the server's words, and offers the records and a retry (a course lesson) or a retry and
// the hand-in (a homework). Its back button leaves the whole challenge.
class ZVGetEevaluatingResultViewController : public ui::ViewController {
    Q_OBJECT
public:
    ZVGetEevaluatingResultViewController();
    ~ZVGetEevaluatingResultViewController() override;

    void setUnitId(const QString& v) { m_unitId = v; }
    void setWorkId(const QString& v) { m_workId = v; }
    void setBankId(const QString& v) { m_bankId = v; }
    void setAnswerInfo(const QJsonObject& v) { m_answerInfo = v; }
    void setOrderNum(const QString& v) { m_orderNum = v; }
    void setRequireCommitType(const QString& v) { m_requireCommitType = v; }
    void setWorkType(const QString& v) { m_workType = v; }
    void setBeganTime(const QString& v) { m_beganTime = v; }
    void setEndTime(const QString& v) { m_endTime = v; }
    void setUrl(const QUrl& v) { m_url = v; }
    void setQuestionCount(const QString& v) { m_questionCount = v; }
    QString workId() const { return m_workId; }
    QString bankId() const { return m_bankId; }

    const std::shared_ptr<ZVMAgicRecordModelRecArr>& model() const { return m_model; }
    // A request to record the attempt, or to learn whether the school holds it, is on its way.
    bool isRecording() const { return m_posting; }
    // Whether the school holds the attempt is not known: its record's answer was lost.
    bool isRecordUnknown() const { return m_lost; }
    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* againChallengeButton() const { return m_againChallengeButton; }
    ui::Button* submitButton() const { return m_submitButton; }
    // Shown while the record's state is unknown: asks the school, and sends the attempt only
    // when it does not hold it.
    ui::Button* settleButton() const { return m_settleButton; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void post();
    void drawView();
    void recordClick();
    void againClick();
    void submitClick();
    void leftClick();

private:
    void openHandIn();
    // What one attempt is, whichever page sends it: its record is made once.
    QString draft() const;
    // Records the attempt, unless an earlier request whose answer was lost may have: then the
    // school's records are asked first, and an attempt they hold is shown rather than sent.
    void record();
    // Sends the attempt's keys; the answer may come after the page is gone.
    static void sendRecord(QPointer<ZVGetEevaluatingResultViewController> self, const QString& attempt, const QJsonObject& keys);
    // The request's answer was lost: the school may hold the attempt or not. The page says so
    // and the school is asked at once.
    static void recordLost(QPointer<ZVGetEevaluatingResultViewController> self, const QString& attempt, const QJsonObject& keys);
    void showUnknown();
    // The text under the picture; the label grows for words longer than its two lines, and what
    // lies below it moves down with it.
    void setDetail(const QString& text);
    void showHeld(const QJsonObject& record);
    // The keys that record the attempt (the missing ones made empty texts).
    QJsonObject attemptKeys();
    // A held attempt's id: the record's envelope sent again while the school still answers it as
    // the first. False when it cannot be (past the window) or was asked since the student's last
    // action.
    bool askForId();

    QString m_unitId, m_workId, m_bankId, m_orderNum, m_requireCommitType, m_workType, m_beganTime, m_endTime, m_questionCount;
    QJsonObject m_answerInfo;
    QUrl m_url;
    std::shared_ptr<ZVMAgicRecordModelRecArr> m_model;
    ui::ImageView* m_avatarImageView = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_againChallengeButton = nullptr;
    ui::Button* m_submitButton = nullptr;
    ui::Button* m_settleButton = nullptr;
    bool m_posting = false;
    bool m_handInWaiting = false;
    // A request to record the attempt got no answer, and the school has not yet been found to
    // hold it.
    bool m_lost = false;
    // The id of a held attempt has been asked for since the student's last action.
    bool m_askedForId = false;
};
