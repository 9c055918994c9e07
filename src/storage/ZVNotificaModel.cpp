/*
 * Stores an outbox entry's receiver arrays as compact JSON bytes and reads them back, and turns an
 * entry into a row of the sent list.
 */
#include "ZVNotificaModel.h"

#include <QJsonDocument>

QByteArray ZVNotificaModel::dataWithJSONArray(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QJsonArray ZVNotificaModel::JSONArrayWithData(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    return document.isArray() ? document.array() : QJsonArray();
}

std::shared_ptr<ZVSendNotListModel> ZVNotificaModel::toSendListModel() const
{
    // Hands over the outbox id, title, time and detail in the order the factory's arguments take
    // them.
    return ZVSendNotListModel::modelWithOtherModel(notficId(), title(), time(), detail());
}
