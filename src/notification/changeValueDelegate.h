#pragma once
#include <QString>

// What the sent-notification detail tells the notification centre that opened it: the outbox
// entry with that id (decimal text) has left the outbox, deleted or sent again.
class changeValueDelegate {
public:
    virtual ~changeValueDelegate() = default;
    virtual void changeValue(const QString& notficId) = 0;
};
