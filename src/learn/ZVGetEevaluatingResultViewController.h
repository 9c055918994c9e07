#pragma once
#include "ViewController.h"
#include "ZVMAgicRecordModelRecArr.h"

#include <QJsonObject>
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
    // A request to record the attempt is on its way.
    bool isRecording() const { return m_posting; }
    ui::ImageView* avatarImageView() const { return m_avatarImageView; }
    ui::Label* detailLabel() const { return m_detailLabel; }
    ui::Button* againChallengeButton() const { return m_againChallengeButton; }
    ui::Button* submitButton() const { return m_submitButton; }

    void viewDidLoad() override;
    void post();
    void drawView();
    void recordClick();
    void againClick();
    void submitClick();
    void leftClick();

private:
    void openHandIn();
    // After a request whose answer was lost: the server may have recorded the attempt all the
    // same. Its records tell; only an attempt they do not hold is sent again.
    void findLostRecord();
    void recordLost();

    QString m_unitId, m_workId, m_bankId, m_orderNum, m_requireCommitType, m_workType, m_beganTime, m_endTime, m_questionCount;
    QJsonObject m_answerInfo;
    QUrl m_url;
    std::shared_ptr<ZVMAgicRecordModelRecArr> m_model;
    ui::ImageView* m_avatarImageView = nullptr;
    ui::Label* m_detailLabel = nullptr;
    ui::Button* m_againChallengeButton = nullptr;
    ui::Button* m_submitButton = nullptr;
    bool m_posting = false;
    bool m_handInWaiting = false;
    // The last request to record the attempt got no answer: whether it was recorded is unknown.
    bool m_lost = false;
};
