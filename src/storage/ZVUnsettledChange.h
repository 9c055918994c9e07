#pragma once
#include "NSManagedObjectHelper.h"

#include <QByteArray>
#include <QString>

// One change whose answer never came, as the network layer's books keep it (ZVUnsettledStore):
// a lost send under its draft, or a request waiting to go again in its first envelope. Never a
// token.
class ZVUnsettledChange : public NSManagedObjectHelper<ZVUnsettledChange> {
    ZV_ENTITY(ZVUnsettledChange)
    ZV_ATTRIBUTE(int, book, setBook);           // ZVUnsettledStore::Book
    ZV_ATTRIBUTE(QString, userId, setUserId);   // who was signed in; empty before a sign-in
    ZV_ATTRIBUTE(QString, name, setName);       // the draft, or the request's identity
    ZV_ATTRIBUTE(QString, path, setPath);       // a request's path
    ZV_ATTRIBUTE(QByteArray, keys, setKeys);    // a JSON object as bytes
    ZV_ATTRIBUTE(qint64, time, setTime);        // milliseconds since 1970
    ZV_ATTRIBUTE(int, withToken, setWithToken); // 1 when the request carried a token
};
