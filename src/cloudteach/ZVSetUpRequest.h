#pragma once
#include "ViewController.h"
#include "ZVBaseHTTPParam.h"
#include "ZVBaseHTTPTool.h"
#include "ZVHUD.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <memory>

// How the set-up screens of subjects, textbooks and classes talk to the server: the busy
// message "加载中..." on the screen while a request is out, the server's own message (or
// "加载失败") when it refuses, "网络异常" when the request never got through. Nothing reaches a
// screen that has gone meanwhile.
class ZVSetUpRequest {
public:
    template <class R>
    using Send = void (*)(const ZVBaseHTTPParam&, ZVBaseHTTPTool::Success<R>, ZVBaseHTTPTool::Failure);

    template <class R>
    static void send(ui::ViewController* screen, Send<R> sendFn, const QJsonObject& keys, std::function<void(R&)> accepted,
                     std::function<void()> failed = {})
    {
        ZVHUD::showMessage(QStringLiteral("加载中..."), screen->view());
        QPointer<ui::ViewController> self(screen);
        sendFn(
            ZVBaseHTTPParam::paramWithDict(keys),
            [self, accepted = std::move(accepted), failed](std::shared_ptr<R> result) {
                if (!self)
                    return;
                ZVHUD::hideHUDForView(self->view());
                if (result && result->state == u"1") {
                    accepted(*result);
                    return;
                }
                const QString message = result ? result->message : QString();
                ZVHUD::showError(message.isEmpty() ? QStringLiteral("加载失败") : message, self->view());
                if (failed)
                    failed();
            },
            [self, failed](const ZVError&) {
                if (!self)
                    return;
                ZVHUD::hideHUDForView(self->view());
                ZVHUD::showError(QStringLiteral("网络异常"), self->view());
                if (failed)
                    failed();
            });
    }
};
