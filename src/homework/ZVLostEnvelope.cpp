/*
 * Stamps a lost send's keys with the request ZVUnansweredRequests reports as last unanswered, and
 * settles that request once the school holds the change.
 */
#include "ZVLostEnvelope.h"

#include "ZVUnansweredRequests.h"

QJsonObject ZVLostEnvelope::withEnvelope(QJsonObject keys)
{
    keys.insert(key(), ZVUnansweredRequests::lastUnanswered());
    return keys;
}

void ZVLostEnvelope::settle(const QJsonObject& lostKeys)
{
    const QString request = lostKeys.value(key()).toString();
    // Kept keys without an envelope settle nothing.
    if (!request.isEmpty())
        ZVUnansweredRequests::settled(request);
}

void ZVLostEnvelope::settle(const std::optional<ZVLostChanges::Lost>& lost)
{
    if (lost)
        settle(lost->keys);
}
