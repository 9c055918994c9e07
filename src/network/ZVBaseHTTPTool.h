#pragma once
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPResult.h"
#include "ZVHttpTool.h"
#include "ZVUnansweredRequests.h"
#include "ZVUnsettledStore.h"

#include "Dispatch.h"

#include <functional>
#include <memory>

// Base of the per-feature API tools. Each operation posts one envelope to one relative path
// and hands the answer, mapped onto its result class, to the success block whatever its state
// says; only a transport failure, or an answer that is no JSON object, reaches the failure
// block. A request whose answer never came goes again in the same envelope on the user's next
// try (ZVUnansweredRequests).
class ZVBaseHTTPTool {
public:
    using Failure = std::function<void(const ZVError&)>;
    template <class R>
    using Success = std::function<void(std::shared_ptr<R>)>;

    static void baseRequestURL(const QString& url, const ZVBaseHTTPParam& param, Success<ZVBaseHTTPResult> success, Failure failure);
    static void getNetworkStatus(std::function<void(int)> block);

protected:
    template <class R>
    static void request(const QString& path, const ZVBaseHTTPParam& param, Success<R> success, Failure failure)
    {
        // The unanswered requests are the main thread's (a hand-in's commit follows its upload
        // from a queue of its own).
        if (!platform::dispatch::isMainThread()) {
            platform::dispatch::main([path, param, success = std::move(success), failure = std::move(failure)]() mutable {
                request<R>(path, param, std::move(success), std::move(failure));
            });
            return;
        }
        const ZVBaseHTTPParam sent = ZVUnansweredRequests::envelopeToSend(path, param);
        // What its answer leaves unsettled is the sender's, whoever is signed in when it comes.
        const QString sender = ZVUnsettledStore::currentUser();
        ZVHttpTool::postWithURL(
            path, sent.fields(),
            [path, sent, sender, success = std::move(success), failure](const QJsonValue& json) {
                const ZVUnsettledStore::Owner answering(sender);
                ZVUnansweredRequests::answered(path, sent, json);
                if (!json.isObject()) {
                    if (failure)
                        failure(ZVError{ZVError::BadJSON, 0, QStringLiteral("the answer is no JSON object")});
                } else if (success) {
                    success(ZVModel::objectWithKeyValues<R>(json));
                }
                ZVUnansweredRequests::leftAnswer(path, sent);
            },
            [path, sent, sender, failure](const ZVError& error) {
                const ZVUnsettledStore::Owner answering(sender);
                ZVUnansweredRequests::unanswered(path, sent);
                if (failure)
                    failure(error);
                ZVUnansweredRequests::leftAnswer(path, sent);
            });
    }
};
