#pragma once
// Calling an API tool from a test: wait for its answer on the local server and keep what came back.
#include "TestSupport.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVBaseHTTPResult.h"
#include "ZVCommonVariable.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace zvtest {

template <class R>
struct Answer {
    bool done = false;
    bool failed = false;
    std::shared_ptr<R> result;
    ZVError error;
};

// Calls `op` (a tool method taking an envelope, a success and a failure block) and waits for it.
template <class R, class Op>
Answer<R> callTool(Op op, const ZVBaseHTTPParam& param)
{
    auto answer = std::make_shared<Answer<R>>();
    op(
        param,
        [answer](std::shared_ptr<R> r) {
            answer->done = true;
            answer->result = std::move(r);
        },
        [answer](const ZVError& e) {
            answer->done = true;
            answer->failed = true;
            answer->error = e;
        });
    waitUntil([&] { return answer->done; });
    return *answer;
}

// An envelope of exactly these keys plus the signed-in user's id under `userKey` and the token,
// as the screens that build their envelopes themselves do.
inline QJsonObject signedKeys(const char* userKey, QJsonObject keys)
{
    auto& state = ZVCommonVariable::sharedZVCommonVariable();
    if (userKey)
        keys.insert(QLatin1String(userKey), state.user()->userId);
    keys.insert(QStringLiteral("token"), state.token());
    return keys;
}

inline ZVBaseHTTPParam envelope(const QJsonObject& keys)
{
    ZVBaseHTTPParam p = ZVBaseHTTPParam::param();
    p.addDictionary(keys);
    return p;
}

// A tool method as a table row holds it, read as a plain envelope answer.
using ToolOp = std::function<void(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<ZVBaseHTTPResult>, ZVBaseHTTPTool::Failure)>;

// The tool tests against the local server's own handlers (not canned answers).
class ToolCallTest : public ServerTest {
protected:
    // Calls the tool with exactly `keys` plus the signed-in user's id (under `userKey`) and token;
    // the server must accept the call, and have seen it on `path` with exactly those keys.
    void expectPostsPathWithExactlyTheseKeys(const ToolOp& op, const QString& path, const char* userKey, const QJsonObject& keys)
    {
        const QJsonObject sent = signedKeys(userKey, keys);
        const auto answer = callTool<ZVBaseHTTPResult>(op, envelope(sent));
        ASSERT_TRUE(answer.done);
        ASSERT_FALSE(answer.failed);
        EXPECT_EQ(answer.result->state, u"1") << answer.result->message.toStdString();
        const dev::DevRequest seen = server().lastRequest(path);
        EXPECT_EQ(seen.rawPath, u'/' + path);
        EXPECT_EQ(seen.keys, sent);
    }
};

// Sends `keys` to `path` as the screens do; true when the server accepted it.
inline bool requestAccepted(const QString& path, const QJsonObject& keys)
{
    const auto answer = callTool<ZVBaseHTTPResult>(
        [&](const ZVBaseHTTPParam& p, auto success, auto failure) { ZVBaseHTTPTool::baseRequestURL(path, p, success, failure); },
        ZVBaseHTTPParam::paramWithDict(keys));
    return answer.result && answer.result->isSuccess();
}

} // namespace zvtest
