#pragma once
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The envelope a lost send went in, kept with the send (ZVLostChanges). While the envelope is good
// the school answers it as it answered the first, whatever it holds since: once the school is found
// to hold what the send made, the envelope must never go again, or a send of the same keys that the
// user makes knowingly later would be answered as the first and make nothing.
class ZVLostEnvelope {
public:
    // The key of the kept keys that names the envelope: differs between two sends of the same
    // change, so it is left out when they are compared.
    static QString key() { return QStringLiteral("envelope"); }
    // The keys of a send whose answer was just lost, with the envelope it went in.
    static QJsonObject withEnvelope(QJsonObject keys);
    // The school holds what the lost send made: its envelope goes no more.
    static void settle(const QJsonObject& lostKeys);
    static void settle(const std::optional<ZVLostChanges::Lost>& lost);
};
