/*
 * Makes a fresh sent-list row from an outbox entry's values; select stays false.
 */
#include "ZVSendNotListModel.h"

std::shared_ptr<ZVSendNotListModel> ZVSendNotListModel::modelWithOtherModel(qint64 notficId, const QString& title, const QString& time,
                                                                            const QString& detail)
{
    auto row = std::make_shared<ZVSendNotListModel>();
    // For example, entry 42 gets the id "42".
    row->notificationId = QString::number(notficId);
    row->title = title;
    row->time = time;
    row->content = detail;
    return row;
}
