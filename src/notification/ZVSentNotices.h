#pragma once
#include "ZVLostChanges.h"

#include <QJsonObject>
#include <QString>

// What the school holds of the signed-in teacher's sent notices, asked for a notice whose send
// got no answer: the school may have made it, and only its sent list can tell. The list names
// each notice's kind (by its title), text and time but not its receivers, so the notices that fit
// on those are opened one by one (their detail lists the receivers) until one has the lost send's.
class ZVSentNotices {
public:
    // ZVLostChanges::Ask for a notice: `lost.keys` are the send's keys ("type", "content",
    // "receivers"), `lost.time` when it went by the phone's clock. Told Yes with the sent list's
    // row of the notice the school made of it (notificationId, title, content, time,
    // contentType), No when none fits, Unknown when the list or a detail could not be had.
    static void ask(const ZVLostChanges::Lost& lost, ZVLostChanges::Told told);

    // Whether the school's sent list still shows the notice of that id, sent at `sentAt` (the
    // school's milliseconds): a notice revoked or deleted leaves it. Told Yes with its row while
    // it is there, No once the list has passed its time without it, Unknown when the list could not
    // be had.
    static void find(const QString& notificationId, qint64 sentAt, ZVLostChanges::Told told);

    // The title the school gives a notice of that send type ("1" students, "2" parents, "3"
    // colleagues): the composer's title of the kind.
    static QString titleOfType(const QString& type);

    // How many pages of the sent list an ask reads at most: a teacher does not send more notices
    // than that in the quarter of an hour the school's clock may lag behind.
    static constexpr int kMaxPages = 10;
};
