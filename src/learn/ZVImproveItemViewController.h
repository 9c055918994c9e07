#pragma once
#include "ZVImproveWebScreen.h"

#include <QPointer>
#include <QUrl>

namespace platform {
class Timer;
}
namespace ui {
class Label;
}

// The exercise page of one score-improvement challenge: the platform's page of questions, a
// countdown of six seconds a question in the title, and "完成", which opens the answer check.
// Screens of other folders open it by class name and set it through its properties
// (setProperty("statse", "1"), …) before it loads.
class ZVImproveItemViewController : public ZVImproveWebScreen {
    Q_OBJECT
    Q_PROPERTY(QString unitId MEMBER m_unitId)
    Q_PROPERTY(QString workId MEMBER m_workId)
    Q_PROPERTY(QString bankId MEMBER m_bankId)
    Q_PROPERTY(QString statse MEMBER m_statse)
    Q_PROPERTY(QString requireCommitType MEMBER m_requireCommitType)
    Q_PROPERTY(QString workType MEMBER m_workType)
    Q_PROPERTY(QString questionCount MEMBER m_questionCount)
    Q_PROPERTY(QString orderNum MEMBER m_orderNum)
    Q_PROPERTY(QUrl url MEMBER m_url)
public:
    static constexpr int kSecondsPerQuestion = 6;

    ZVImproveItemViewController();
    ~ZVImproveItemViewController() override;

    QString unitId() const { return m_unitId; }
    void setUnitId(const QString& v) { m_unitId = v; }
    QString workId() const { return m_workId; }
    void setWorkId(const QString& v) { m_workId = v; }
    QString bankId() const { return m_bankId; }
    void setBankId(const QString& v) { m_bankId = v; }
    QString statse() const { return m_statse; }
    void setStatse(const QString& v) { m_statse = v; }
    QString requireCommitType() const { return m_requireCommitType; }
    void setRequireCommitType(const QString& v) { m_requireCommitType = v; }
    QString workType() const { return m_workType; }
    void setWorkType(const QString& v) { m_workType = v; }
    QString questionCount() const { return m_questionCount; }
    void setQuestionCount(const QString& v) { m_questionCount = v; }
    QString orderNum() const { return m_orderNum; }
    void setOrderNum(const QString& v) { m_orderNum = v; }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& v) { m_url = v; }
    QString beganTime() const { return m_beganTime; }
    QString endTime() const { return m_endTime; }
    ui::Label* label() const { return m_label; }
    // The title of a view-only page.
    ui::Label* viewOnlyLabel() const { return m_viewOnlyLabel; }
    // Whether the finish controls are active.
    bool isReady() const { return m_ready; }
    bool isViewOnly() const;

    void viewDidLoad() override;
    void startTime();
    void rightClick();

protected:
    void pageDidFinishLoad() override;
    bool offersBottomButton() const override { return !isViewOnly(); }
    void topicLink(const ZVImprovePage::Link& link) override;

private:
    // One second of a countdown: its own remaining count, its timer to end, and its number among
    // the countdowns started (only the latest one's end shows in the title).
    void tick(qint64& remaining, platform::Timer* timer, int countdown);

    QString m_unitId, m_workId, m_bankId, m_statse, m_requireCommitType, m_workType, m_questionCount, m_orderNum;
    QUrl m_url;
    QString m_beganTime, m_endTime;
    // The bar owns its title views; a view-only page replaces the first one.
    QPointer<ui::Label> m_label;
    QPointer<ui::Label> m_viewOnlyLabel;
    bool m_ready = false;
    int m_countdowns = 0;
};
