#pragma once
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPResult.h"
#include "ZVHttpTool.h"

#include <functional>
#include <memory>

// Base of the per-feature API tools. Each operation posts one envelope to one relative path
// and hands the answer, mapped onto its result class, to the success block whatever its state
// says; only a transport failure reaches the failure block. Tools keep nothing between calls.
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
        ZVHttpTool::postWithURL(
            path, param.fields(),
            [success = std::move(success)](const QJsonValue& json) {
                if (success)
                    success(ZVModel::objectWithKeyValues<R>(json));
            },
            std::move(failure));
    }
};
