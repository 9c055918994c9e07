/*
 * Decides from a first page read again whether rows whose delete went unanswered have left the
 * school's list.
 */
#include "ZVLostDeletion.h"

bool ZVLostDeletion::goneFrom(const QStringList* pageIds, qint64 lastTime) const
{
    if (pageIds == nullptr || ids.isEmpty())
        return false;
    for (const QString& id : ids)
        if (pageIds->contains(id))
            return false;
    if (!pageIds->isEmpty())
        for (const qint64 time : times)
            if (time <= lastTime)
                return false;
    return true;
}
