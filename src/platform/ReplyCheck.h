#pragma once
#include <QNetworkReply>

namespace platform {

// True when a reply's body came shorter than the length its head announced: the connection
// closed part-way through the answer. Qt finishes such a reply as whole and without an error
// when it learns of the close before it reads on, so a caller that trusted it would take a cut
// answer (an empty one, part of a file or a picture) for the answer. A body Qt inflates has no
// Content-Length left (Qt removes it), and a cut compressed body fails to inflate.
inline bool replyCutShort(const QNetworkReply& reply, qint64 bodyBytes)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && bodyBytes < announced.toLongLong();
}

} // namespace platform
