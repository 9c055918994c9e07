#pragma once
#include "ZVError.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>

// The one class that talks HTTP. Every completion arrives on the main thread; either block
// may be empty. A request whose connection closes before its answer is sent again once, each
// such request, not only the first after a whole answer: after such a close, later requests go
// on connections made afresh.
class ZVHttpTool {
public:
    using Success = std::function<void(const QJsonValue& json)>;
    using Failure = std::function<void(const ZVError& error)>;
    // The time a request may hear nothing before it fails; a screen loading from the school by
    // other means (a web page) gives up after as long.
    static constexpr int kTransferTimeoutMs = 60 * 1000;

    // A URL beginning with "http://" or "https://" is used as it is; anything else is joined to
    // the open-API base address with "/". The fields are form-encoded in ascending name order.
    static void postWithURL(const QString& url, const QMap<QString, QString>& params, Success success, Failure failure);
    // GET url into localPath (replaced only when the whole file arrived); at most five at once.
    static void downWithURL(const QString& url, const QString& localPath, std::function<void(const QString& localPath)> completion,
                            Failure failure);
    // -1 not yet determined, 0 not reachable, 1 mobile network, 2 Wi-Fi. Only the latest
    // caller's block hears changes.
    static void getNetworkStatus(std::function<void(int status)> block);

    // The failure of an answer whose connection closed part-way through it.
    static ZVError cutShortError();

    // Closes idle kept-alive connections (a server going away, tests).
    static void clearConnections();

    // The absolute address a URL text is posted to.
    static QString absoluteURL(const QString& url);
    // The form body of the fields (exposed for tests and the uploaders).
    static QByteArray formBody(const QMap<QString, QString>& params);
};
