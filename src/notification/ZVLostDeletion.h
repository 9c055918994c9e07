#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Rows whose delete got no answer: the first page of their list, read again, says whether the
// school deleted them. The centre's lists and the received details judge it alike.
struct ZVLostDeletion {
    QStringList ids;
    // The rows' times as their list orders them (0 for one not known).
    QList<qint64> times;

    // Gone only when the page would show each row if the school still held it: none on it, and
    // each newer than its last row (a page with no row is the whole list). A page that failed
    // (null) tells nothing, so nothing is gone.
    bool goneFrom(const QStringList* pageIds, qint64 lastTime) const;
};
