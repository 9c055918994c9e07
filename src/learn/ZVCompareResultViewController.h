#pragma once
#include "ZVImproveWebScreen.h"

#include <QJsonObject>
#include <QUrl>

// The answer check between the exercise page and the result: the platform's check page for the
// attempt, which reports the attempt number and the answers through a topic link; "完成" then
// opens the result, which records the attempt with those answers.
class ZVCompareResultViewController : public ZVImproveWebScreen {
    Q_OBJECT
public:
    ZVCompareResultViewController();
    ~ZVCompareResultViewController() override;

    void setUnitId(const QString& v) { m_unitId = v; }
    void setWorkId(const QString& v) { m_workId = v; }
    void setBankId(const QString& v) { m_bankId = v; }
    void setRequireCommitType(const QString& v) { m_requireCommitType = v; }
    void setWorkType(const QString& v) { m_workType = v; }
    void setQuestionCount(const QString& v) { m_questionCount = v; }
    void setBeganTime(const QString& v) { m_beganTime = v; }
    void setEndTime(const QString& v) { m_endTime = v; }
    void setUrl(const QUrl& v) { m_url = v; }
    void setOrderNum(const QString& v) { m_orderNum = v; }
    QString workId() const { return m_workId; }
    QString bankId() const { return m_bankId; }
    QString beganTime() const { return m_beganTime; }
    QString endTime() const { return m_endTime; }
    QUrl url() const { return m_url; }
    QString orderNum() const { return m_orderNum; }
    const QJsonObject& dict() const { return m_dict; }
    // The check page's own address.
    QUrl pageURL() const { return m_pageURL; }

    void viewDidLoad() override;
    void rightClick();

protected:
    void topicLink(const ZVImprovePage::Link& link) override;

private:
    QString m_unitId, m_workId, m_bankId, m_requireCommitType, m_workType, m_questionCount, m_beganTime, m_endTime, m_orderNum;
    QUrl m_url, m_pageURL;
    QJsonObject m_dict;
};
