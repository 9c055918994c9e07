#pragma once
#include <QString>

// What the drawer of unread notifications asks of the screen that owns it. Every method is
// optional; the three texts are always the notification id, its content type and the inbox id.
class changeViewController {
public:
    virtual ~changeViewController() = default;
    virtual void changeReceiveNotViewControllerWith(qint64 /*index*/) {}
    virtual void gotoDetailWithId(const QString& /*detailId*/) {}
    virtual void receiveNotViewController(const QString& /*notificationId*/, const QString& /*contentType*/,
                                          const QString& /*inboxId*/) {}
    virtual void jumpClassTeacher(const QString& /*notificationId*/, const QString& /*contentType*/,
                                  const QString& /*inboxId*/) {}
    virtual void jumpHomework(const QString& /*notificationId*/, const QString& /*contentType*/,
                              const QString& /*inboxId*/) {}
    virtual void jumpWorkWarn(const QString& /*notificationId*/, const QString& /*contentType*/,
                              const QString& /*inboxId*/) {}
    virtual void jumpNomalNot(const QString& /*notificationId*/, const QString& /*contentType*/,
                              const QString& /*inboxId*/) {}
};
