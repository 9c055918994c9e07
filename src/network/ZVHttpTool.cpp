/*
 * Sends form POSTs and file downloads through Qt's network stack, and requests are made only on
 * the main thread: calls from other threads are re-posted there first. Requests share one
 * QNetworkAccessManager. It is replaced after a reply ends with the remote host closing, and the
 * old manager is deleted once all its replies finish. Each finished reply is judged in a fixed
 * order: HTTP status, transport error, cut-short body, then content type and JSON for posts, or
 * the file commit for downloads. At most one callback then runs. Downloads pass through a queue
 * that runs at most five at once.
 */
#include "ZVHttpTool.h"

#include "Dispatch.h"
#include "FileWriter.h"
#include "Reachability.h"
#include "ReplyCheck.h"
#include "ZVConfig.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <memory>

namespace {

// The HTTP client's own time-out: a request that hears nothing for this long fails.
constexpr int kTransferTimeoutMs = ZVHttpTool::kTransferTimeoutMs;

QPointer<QNetworkAccessManager>& currentManager()
{
    // A QPointer goes null by itself if the manager is destroyed, and finishedOn nulls it to force
    // a fresh manager on the next request.
    static QPointer<QNetworkAccessManager> instance;
    return instance;
}

// Created lazily and parented to the application object, so a retired manager that is never freed
// here still goes at exit.
QNetworkAccessManager* manager()
{
    // One manager for the main thread at a time; it pools connections, requests stay independent.
    if (!currentManager())
        currentManager() = new QNetworkAccessManager(QCoreApplication::instance());
    return currentManager();
}

// A reply has finished. A connection that closed before its answer leaves the connection's budget
// of tries of the HTTP client spent, and only a whole answer on it restores that budget: the next
// request on it whose connection closes before its answer would fail without being sent again,
// as the one after a cut answer on a lossy network, and a screen would be left waiting for its
// next ask of the school. Later requests go on a manager of their own, whose connections start
// afresh; the one before goes once its requests are done.
void finishedOn(QNetworkReply* reply)
{
    // This is the manager that made the reply; it may already have been replaced by an earlier
    // retirement.
    QNetworkAccessManager* old = reply->manager();
    // Only a close-before-answer on the current manager retires it; any other error keeps it in
    // use.
    if (reply->error() == QNetworkReply::RemoteHostClosedError && old == currentManager())
        currentManager() = nullptr;
    // The current manager is never deleted here. A retired one is deleted as soon as it has no
    // unfinished reply, possibly in the very call that retired it.
    if (!old || old == currentManager())
        return;
    // Replies are children of the manager that made them, and this reply's own deleteLater has not
    // run yet, hence the r == reply test below.
    const auto replies = old->findChildren<QNetworkReply*>();
    if (std::all_of(replies.begin(), replies.end(), [reply](const QNetworkReply* r) { return r == reply || r->isFinished(); }))
        old->deleteLater();
}

bool acceptableContentType(const QByteArray& header)
{
    // Parameters and case are ignored, so "Application/JSON; charset=UTF-8" passes and "image/png"
    // does not.
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/plain" || type == "text/html" || type == "application/xml"
        || type == "text/xml";
}

ZVError errorFromReply(QNetworkReply* reply)
{
    ZVError error;
    // code holds the QNetworkReply error enum, and kind stays at its default, Network.
    error.code = int(reply->error());
    error.description = reply->errorString();
    return error;
}

// Downloads run at most five at a time; the rest wait in order.
class DownloadQueue {
public:
    static DownloadQueue& shared()
    {
        static DownloadQueue queue;
        return queue;
    }
    // Each job receives a done callback it must call once when it ends; until then it holds one of
    // the five slots.
    void enqueue(std::function<void(std::function<void()> done)> job)
    {
        m_waiting.push_back(std::move(job));
        pump();
    }

private:
    void pump()
    {
        while (m_running < 5 && !m_waiting.empty()) {
            auto job = std::move(m_waiting.front());
            m_waiting.pop_front();
            ++m_running;
            job([this] {
                --m_running;
                // The next pump is posted rather than run inline, so a job that calls done
                // synchronously, as a failed file open does, does not recurse into this loop while
                // it is still iterating.
                platform::dispatch::main([this] { pump(); });
            });
        }
    }
    int m_running = 0;
    std::deque<std::function<void(std::function<void()>)>> m_waiting;
};

} // namespace

QString ZVHttpTool::absoluteURL(const QString& url)
{
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
    return ZVConfig::openApiURL() + QLatin1Char('/') + url;
}

// QMap iterates in key order and both keys and values are percent-encoded, so {b:"x y", a:"1"}
// gives "a=1&b=x%20y". An empty map gives an empty body.
QByteArray ZVHttpTool::formBody(const QMap<QString, QString>& params)
{
    QByteArray body;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key());
        body += '=';
        body += QUrl::toPercentEncoding(it.value());
    }
    return body;
}

void ZVHttpTool::postWithURL(const QString& url, const QMap<QString, QString>& params, Success success, Failure failure)
{
    // The callbacks are moved into the posted call, which then takes the main-thread path, where
    // the manager is created and used.
    if (!platform::dispatch::isMainThread()) {
        platform::dispatch::main([url, params, success = std::move(success), failure = std::move(failure)]() mutable {
            postWithURL(url, params, std::move(success), std::move(failure));
        });
        return;
    }
    QNetworkRequest request(QUrl(absoluteURL(url)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = manager()->post(request, formBody(params));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, success = std::move(success), failure = std::move(failure)] {
        // Scheduling deletion first frees the reply on every path below; the object stays readable
        // until control returns to the event loop.
        reply->deleteLater();
        finishedOn(reply);
        // A reply without a status attribute, as on a failed connection, reads as 0: the status
        // check is then skipped and the transport error decides.
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
        const QByteArray body = reply->readAll();
        ZVError error;
        bool failed = false;
        // Status comes first, so a 404 with an error body is reported as HTTPStatus rather than as
        // a transport or JSON error.
        if (status != 0 && (status < 200 || status > 299)) {
            failed = true;
            error.kind = ZVError::HTTPStatus;
            error.code = status;
            error.description = QStringLiteral("HTTP %1").arg(status);
        } else if (reply->error() != QNetworkReply::NoError) {
            failed = true;
            error = errorFromReply(reply);
        } else if (platform::replyCutShort(*reply, body.size())) {
            failed = true;
            error = ZVHttpTool::cutShortError();
        } else if (!body.trimmed().isEmpty() && !acceptableContentType(reply->rawHeader("Content-Type"))) {
            failed = true;
            error.kind = ZVError::ContentType;
            error.description = QStringLiteral("unacceptable content type");
        }
        QJsonValue json(QJsonValue::Null);
        if (!failed && !body.trimmed().isEmpty()) {
            QJsonParseError parseError{};
            const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
            if (parseError.error != QJsonParseError::NoError) {
                failed = true;
                error.kind = ZVError::BadJSON;
                error.description = parseError.errorString();
            } else {
                // A parsed document is handed on as its object or its array.
                json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            }
        }
        if (failed) {
            if (failure)
                failure(error);
        } else if (success) {
            success(json);
        }
    });
}

void ZVHttpTool::downWithURL(const QString& url, const QString& localPath, std::function<void(const QString&)> completion, Failure failure)
{
    if (!platform::dispatch::isMainThread()) {
        platform::dispatch::main([=] { downWithURL(url, localPath, completion, failure); });
        return;
    }
    DownloadQueue::shared().enqueue([url, localPath, completion, failure](std::function<void()> done) {
        // Whole or not at all: a disk that fills part-way leaves neither the file nor a part.
        auto file = std::make_shared<platform::FileWriter>(localPath);
        // done runs before failure, so the queue slot is already freed when the caller hears of
        // the error.
        if (!file->open()) {
            ZVError error{ZVError::File, 0, QStringLiteral("cannot write the file: %1").arg(file->errorString())};
            done();
            if (failure)
                failure(error);
            return;
        }
        QNetworkRequest request{QUrl(url)};
        request.setTransferTimeout(kTransferTimeoutMs);
        QNetworkReply* reply = manager()->get(request);
        // Shared because readAll drains the reply; the bytes are counted as they pass to the file,
        // and this total is what the cut-short check measures.
        auto received = std::make_shared<qint64>(0);
        const auto take = [reply, file, received] {
            const QByteArray chunk = reply->readAll();
            *received += chunk.size();
            file->write(chunk);
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, file, received, take, localPath, completion, failure, done] {
            reply->deleteLater();
            finishedOn(reply);
            const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
            // Drains whatever arrived after the last readyRead, so the count is complete before
            // the checks.
            take();
            ZVError error;
            bool failed = false;
            if (status != 0 && (status < 200 || status > 299)) {
                failed = true;
                error = {ZVError::HTTPStatus, status, QStringLiteral("HTTP %1").arg(status)};
            } else if (reply->error() != QNetworkReply::NoError) {
                failed = true;
                error = errorFromReply(reply);
            } else if (platform::replyCutShort(*reply, *received)) {
                failed = true;
                error = ZVHttpTool::cutShortError();
            }
            // The commit runs only after the transfer passed every check; a failed transfer is
            // never committed.
            if (!failed && !file->commit()) {
                failed = true;
                error = {ZVError::File, 0, QStringLiteral("cannot save the file: %1").arg(file->errorString())};
            }
            // The slot is released before the callbacks, as on the open-failure path.
            done();
            if (failed) {
                if (failure)
                    failure(error);
            } else if (completion) {
                completion(localPath);
            }
        });
    });
}

ZVError ZVHttpTool::cutShortError()
{
    // Carries RemoteHostClosedError's code, the same code a closed connection gets from the
    // transport.
    return {ZVError::Network, int(QNetworkReply::RemoteHostClosedError), QStringLiteral("the connection closed part-way through the answer")};
}

void ZVHttpTool::clearConnections()
{
    // Off the main thread this does nothing; it neither posts the call nor creates a manager.
    if (platform::dispatch::isMainThread())
        manager()->clearConnectionCache();
}

void ZVHttpTool::getNetworkStatus(std::function<void(int)> block)
{
    auto& reach = platform::Reachability::shared();
    // Each call sets the status block on the shared Reachability object and then starts
    // monitoring, and the block receives the status as an int.
    reach.setStatusChangeBlock(std::move(block));
    reach.startMonitoring();
}
