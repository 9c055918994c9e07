#pragma once
#include "NSManagedObjectHelper.h"
#include "ZVSendNotListModel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <memory>

// One entry of the outbox: a notification the server did not accept, kept to be sent again.
class ZVNotificaModel : public NSManagedObjectHelper<ZVNotificaModel> {
    ZV_ENTITY(ZVNotificaModel)
    ZV_ATTRIBUTE(QString, userId, setUserId);               // who composed it
    // The outbox's own id. It is stored 64 bits wide so that ids drawn past 32767 stay
    // positive and unique instead of wrapping onto older entries.
    ZV_ATTRIBUTE(qint64, notficId, setNotficId);
    ZV_ATTRIBUTE(QString, title, setTitle);                 // the receiver kind, as the composer's title
    ZV_ATTRIBUTE(QString, detail, setDetail);               // the notification's text
    ZV_ATTRIBUTE(QString, time, setTime);                   // milliseconds since 1970, decimal
    ZV_ATTRIBUTE(QByteArray, sendObject, setSendObject);    // the receiver entries as sent
    ZV_ATTRIBUTE(QByteArray, sendClassName, setSendClassName); // the receiver names shown
    // The entry's last send whose answer never came, which its next send repeats: the keys it
    // carried but the token (a JSON object as bytes; empty when there is none, as in entries
    // stored before it was kept) and its envelope's time.
    ZV_ATTRIBUTE(QByteArray, unansweredKeys, setUnansweredKeys);
    ZV_ATTRIBUTE(qint64, unansweredTime, setUnansweredTime);

public:
    // The receiver entries and names are JSON arrays kept as bytes (compact UTF-8 JSON).
    // Bytes that hold no JSON array read as an empty array.
    static QByteArray dataWithJSONArray(const QJsonArray& array);
    static QJsonArray JSONArrayWithData(const QByteArray& data);

    QJsonArray sendObjectArray() const { return JSONArrayWithData(sendObject()); }
    void setSendObjectArray(const QJsonArray& array) { setSendObject(dataWithJSONArray(array)); }
    QJsonArray sendClassNameArray() const { return JSONArrayWithData(sendClassName()); }
    void setSendClassNameArray(const QJsonArray& array) { setSendClassName(dataWithJSONArray(array)); }

    // The entry as a row of the sent list. The network records cannot know this entity, so the
    // conversion lives here and hands the entry's own values to the row's factory.
    std::shared_ptr<ZVSendNotListModel> toSendListModel() const;
};
