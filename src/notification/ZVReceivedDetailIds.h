#pragma once
#include <QString>

// The three ids a received notification's detail screen is opened with: the notification, its
// content type and this user's copy (the inbox id). The opener sets them before the view loads.
class ZVReceivedDetailIds {
public:
    virtual ~ZVReceivedDetailIds() = default;

    QString notificationid() const { return m_notificationid; }
    void setNotificationid(const QString& v) { m_notificationid = v; }
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& v) { m_contentType = v; }
    QString inboxId() const { return m_inboxId; }
    void setInboxId(const QString& v) { m_inboxId = v; }

protected:
    QString m_notificationid;
    QString m_contentType;
    QString m_inboxId;
};
